#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
"""Draws the menu icons of the Debian package from the program's logo (tools/ressources.py), at
the sizes desktops look for, on a transparent ground:  python3 tools/icones.py
The scalable icon, paquet/icones/scalable/, is the same drawing written by hand as SVG paths.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ressources  # noqa: E402

DOSSIER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "paquet", "icones")
TAILLES = (48, 128, 256)


def main():
    for taille in TAILLES:
        dossier = os.path.join(DOSSIER, "%dx%d" % (taille, taille))
        os.makedirs(dossier, exist_ok=True)
        ressources.ecrire_png(os.path.join(dossier, "io.github.atelier_zumi.zumi.png"), taille, taille,
                              ressources.logo(taille, None))


if __name__ == "__main__":
    main()
