// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The .ods reader: whole files (zip) through classeur::lire, anything else as content.xml.
#include "verifier_classeur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = fuzz::octets(donnees, taille);
    if (classeur::peut_etre_classeur(octets))
        fuzz::verifier_lecture(classeur::lire(octets));
    else
        fuzz::verifier_lecture(classeur::lire_contenu_ods(octets));
    return 0;
}
