#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
"""Draws and synthesises the program's own pictures and sounds into ressourc/.

Standard library only, so that anyone can rebuild them:  python3 tools/ressources.py
The caption files ZUMI.TXT and VOQ.TXT are written by hand and are not touched here.
"""
import math
import os
import struct
import wave
import zlib

DOSSIER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "ressourc")


# ---------------------------------------------------------------- pictures

def ecrire_bmp(chemin, largeur, hauteur, pixel):
    """24-bit BMP, bottom-up rows padded to 4 bytes; pixel(x, y) gives (r, g, b)."""
    pas = (largeur * 3 + 3) & ~3
    corps = bytearray()
    for y in range(hauteur - 1, -1, -1):
        ligne = bytearray()
        for x in range(largeur):
            r, g, b = pixel(x, y)
            ligne += bytes((b, g, r))
        ligne += b"\0" * (pas - len(ligne))
        corps += ligne
    entete = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(corps), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, largeur, hauteur, 1, 24, 0, len(corps), 3780, 3780, 0, 0)
    with open(chemin, "wb") as f:
        f.write(entete + info + corps)


def ecrire_png(chemin, largeur, hauteur, pixel):
    """8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    brut = bytearray()
    for y in range(hauteur):
        brut.append(0)
        for x in range(largeur):
            brut += bytes(pixel(x, y))

    def bloc(genre, donnees):
        return (struct.pack(">I", len(donnees)) + genre + donnees
                + struct.pack(">I", zlib.crc32(genre + donnees) & 0xFFFFFFFF))

    with open(chemin, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(bloc(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0)))
        f.write(bloc(b"IDAT", zlib.compress(bytes(brut), 9)))
        f.write(bloc(b"IEND", b""))


def melanger(fond, dessus, part):
    return tuple(round(a + (b - a) * part) for a, b in zip(fond, dessus))


def lisse(forme, n=4):
    """Coverage of a shape over a pixel, from n x n samples: soft edges without a library."""
    def couverture(x, y):
        total = 0
        for i in range(n):
            for j in range(n):
                if forme(x + (i + 0.5) / n, y + (j + 0.5) / n):
                    total += 1
        return total / (n * n)
    return couverture


def dans_rectangle_arrondi(px, py, x0, y0, x1, y1, rayon):
    cx = min(max(px, x0 + rayon), x1 - rayon)
    cy = min(max(py, y0 + rayon), y1 - rayon)
    return (px - cx) ** 2 + (py - cy) ** 2 <= rayon ** 2 and x0 <= px <= x1 and y0 <= py <= y1


def distance_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def logo(taille=64, fond=(128, 128, 128)):
    """Two puzzle pieces fitted together, on the grey of the title strip; drawn `taille` pixels
    wide, and on a transparent ground (RGBA pixels) when `fond` is None."""
    orange, bleu, trait = (255, 140, 0), (30, 144, 255), (20, 20, 60)

    def piece_gauche(x, y):
        corps = dans_rectangle_arrondi(x, y, 6, 14, 33, 50, 4)
        tenon = (x - 35) ** 2 + (y - 32) ** 2 <= 7.5 ** 2
        encoche = (x - 6) ** 2 + (y - 32) ** 2 <= 6 ** 2
        return (corps or tenon) and not encoche

    def piece_droite(x, y):
        corps = dans_rectangle_arrondi(x, y, 31, 14, 58, 50, 4)
        return corps and not piece_gauche(x, y) and not (x - 35) ** 2 + (y - 32) ** 2 <= 9 ** 2

    def bord(forme):
        # A shape's outline: inside it, yet close to a point outside.
        return lambda x, y: forme(x, y) and not all(
            forme(x + dx, y + dy) for dx, dy in ((1.6, 0), (-1.6, 0), (0, 1.6), (0, -1.6)))

    # The shapes are drawn on a 64-pixel grid.
    k = 64 / taille

    def a_l_echelle(forme):
        return forme if taille == 64 else (lambda x, y: forme(x * k, y * k))

    couches = [
        (lambda x, y: piece_droite(x - 2, y - 2) or piece_gauche(x - 2, y - 2), (70, 70, 70)),
        (piece_droite, bleu),
        (piece_gauche, orange),
        (lambda x, y: (x - 18) ** 2 + (y - 24) ** 2 <= 9, (255, 230, 170)),
        (lambda x, y: (x - 46) ** 2 + (y - 24) ** 2 <= 9, (180, 220, 255)),
        (bord(piece_gauche), trait),
        (bord(piece_droite), trait),
    ]
    couches = [(lisse(a_l_echelle(forme)), couleur) for forme, couleur in couches]

    def pixel(x, y):
        c = fond
        for couverture, couleur in couches:
            p = couverture(x, y)
            if p:
                c = melanger(c, couleur, p)
        return c

    def pixel_transparent(x, y):
        # Colours weighed by their coverage, laid one over the other on nothing.
        r = g = b = a = 0.0
        for couverture, couleur in couches:
            p = couverture(x, y)
            if p:
                r, g, b = (v * (1 - p) + c * p for v, c in zip((r, g, b), couleur))
                a = a * (1 - p) + p
        if a == 0:
            return (0, 0, 0, 0)
        return (round(r / a), round(g / a), round(b / a), round(255 * a))
    return pixel if fond is not None else pixel_transparent


# Letters drawn as thick strokes, in a box 0..1 wide and 0..1 high.
LETTRES = {
    "Z": [((0.05, 0.05), (0.95, 0.05)), ((0.95, 0.05), (0.05, 0.95)), ((0.05, 0.95), (0.95, 0.95))],
    "U": [((0.08, 0.05), (0.08, 0.55)), ((0.92, 0.05), (0.92, 0.55))]
         + [((0.5 - 0.42 * math.cos(math.pi * k / 12), 0.55 + 0.4 * math.sin(math.pi * k / 12)),
             (0.5 - 0.42 * math.cos(math.pi * (k + 1) / 12), 0.55 + 0.4 * math.sin(math.pi * (k + 1) / 12)))
            for k in range(12)],
    "M": [((0.06, 0.95), (0.06, 0.05)), ((0.06, 0.05), (0.5, 0.6)), ((0.5, 0.6), (0.94, 0.05)),
          ((0.94, 0.05), (0.94, 0.95))],
    "I": [((0.5, 0.05), (0.5, 0.95)), ((0.2, 0.05), (0.8, 0.05)), ((0.2, 0.95), (0.8, 0.95))],
}


def depart():
    """The start picture: ZUMI in four bright colours over a sky, with two small cards."""
    largeur, hauteur = 220, 130
    couleurs = {"Z": (230, 40, 40), "U": (255, 150, 0), "M": (40, 170, 60), "I": (30, 110, 230)}
    places = [("Z", 18), ("U", 66), ("M", 114), ("I", 162)]
    haut, taille, epaisseur = 22, 40, 5.5

    def lettre(nom, gauche):
        def forme(x, y):
            u, v = (x - gauche) / taille, (y - haut) / (taille * 1.3)
            if not (-0.2 <= u <= 1.2 and -0.2 <= v <= 1.2):
                return False
            return any(distance_segment(x, y, gauche + a[0] * taille, haut + a[1] * taille * 1.3,
                                        gauche + b[0] * taille, haut + b[1] * taille * 1.3) <= epaisseur
                       for a, b in LETTRES[nom])
        return forme

    couches = []
    for nom, gauche in places:
        forme = lettre(nom, gauche)
        couches.append((lisse(lambda x, y, f=forme: f(x - 3, y - 3), 3), (40, 40, 90)))
        couches.append((lisse(forme, 3), couleurs[nom]))
    # Two small cards joined by a line, under the word: what the exercises are about.
    couches += [
        (lisse(lambda x, y: dans_rectangle_arrondi(x, y, 62, 104, 100, 122, 3), 3), (40, 40, 90)),
        (lisse(lambda x, y: dans_rectangle_arrondi(x, y, 63, 105, 99, 121, 2), 3), (255, 255, 255)),
        (lisse(lambda x, y: dans_rectangle_arrondi(x, y, 120, 104, 158, 122, 3), 3), (40, 40, 90)),
        (lisse(lambda x, y: dans_rectangle_arrondi(x, y, 121, 105, 157, 121, 2), 3), (255, 255, 255)),
        (lisse(lambda x, y: 100 <= x <= 120 and abs(y - 113) <= 1.2, 3), (230, 40, 40)),
        (lisse(lambda x, y: (x - 81) ** 2 + (y - 113) ** 2 <= 16, 3), (255, 150, 0)),
        (lisse(lambda x, y: (x - 139) ** 2 + (y - 113) ** 2 <= 16, 3), (30, 110, 230)),
    ]
    etoiles = [(12, 14), (205, 20), (30, 110), (190, 108), (110, 10)]
    couches += [(lisse(lambda x, y, e=e: abs(x - e[0]) + abs(y - e[1]) <= 4, 3), (255, 215, 0))
                for e in etoiles]

    def pixel(x, y):
        t = y / (hauteur - 1)
        c = melanger((200, 235, 255), (255, 250, 220), t)
        for couverture, couleur in couches:
            p = couverture(x, y)
            if p:
                c = melanger(c, couleur, p)
        if x < 2 or y < 2 or x >= largeur - 2 or y >= hauteur - 2:
            c = (30, 110, 230)
        return c
    return largeur, hauteur, pixel


def doigt():
    """32 x 32 pointing hand, white with a black outline; its tip (hot spot) is at (10, 1)."""
    def main(x, y):
        index = dans_rectangle_arrondi(x, y, 8, 0.5, 13.5, 18, 2.7)
        paume = dans_rectangle_arrondi(x, y, 8, 13, 26, 30, 4)
        doigts = any(dans_rectangle_arrondi(x, y, g, 10.5, g + 4.6, 18, 2.3) for g in (13, 17.5, 22))
        pouce = distance_segment(x, y, 3.5, 16.5, 9, 23) <= 2.8
        return index or paume or doigts or pouce

    def interieur(x, y):
        return all(main(x + dx, y + dy) for dx, dy in ((1.1, 0), (-1.1, 0), (0, 1.1), (0, -1.1)))

    couverture_main = lisse(main, 4)
    couverture_blanc = lisse(interieur, 4)

    def pixel(x, y):
        a = couverture_main(x, y)
        if a == 0:
            return (0, 0, 0, 0)
        blanc = couverture_blanc(x, y) / a if a else 0
        v = round(255 * min(1.0, blanc))
        return (v, v, v, round(255 * a))
    return pixel


# ---------------------------------------------------------------- sounds

TAUX = 22050


def note(frequence, duree, volume=0.5, harmoniques=((1, 1.0), (2, 0.25), (3, 0.1)), attaque=0.005,
         chute=0.03):
    """Samples of one note with a short rise and fall, so that nothing clicks."""
    n = int(duree * TAUX)
    norme = sum(p for _, p in harmoniques)
    echantillons = []
    for i in range(n):
        t = i / TAUX
        enveloppe = min(1.0, t / attaque, (duree - t) / chute)
        s = sum(p * math.sin(2 * math.pi * frequence * h * t) for h, p in harmoniques) / norme
        echantillons.append(volume * enveloppe * s)
    return echantillons


def ecrire_wav(chemin, echantillons):
    with wave.open(chemin, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(TAUX)
        f.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767))))
                               for s in echantillons))


def sons():
    # Chosen card: one short high blip.
    yield "choix.wav", note(1320, 0.16, 0.45, chute=0.1)
    # Cancelled choice: two notes going down.
    yield "annule.wav", note(784, 0.11, 0.45) + note(523, 0.16, 0.45, chute=0.08)
    # Pair found: a happy rising arpeggio (C E G C).
    yield "trouve.wav", (note(523, 0.08) + note(659, 0.08) + note(784, 0.08)
                         + note(1047, 0.2, chute=0.12))
    # Error: a low buzz, rich in odd harmonics.
    yield "erreur.wav", note(110, 0.3, 0.5, harmoniques=((1, 1.0), (3, 0.5), (5, 0.3), (7, 0.2)),
                             chute=0.06)


# ---------------------------------------------------------------- text files

INDEX = """<!DOCTYPE html>
<html lang="fr">
<head><meta charset="utf-8"><title>ZUMI</title></head>
<body><p>ZUMI</p></body>
</html>
"""

# Windows-1252 "key=value" lines; sections and ';' or '#' comments are for people only. Commas
# are plain text; one pair of double quotes around a value is dropped.
REGLAGES = """[securite]
mot_passe_maitre=TUVALE

[auteur]
adresse_web=
contact1=Atelier ZUMI
contact2="12 rue des Ecoles, 21000 Dijon, France"
"""


def main_programme():
    os.makedirs(DOSSIER, exist_ok=True)
    ecrire_bmp(os.path.join(DOSSIER, "LOGOQRT.BMP"), 64, 64, logo())
    largeur, hauteur, pixel = depart()
    ecrire_bmp(os.path.join(DOSSIER, "depart.bmp"), largeur, hauteur, pixel)
    ecrire_png(os.path.join(DOSSIER, "doigt.png"), 32, 32, doigt())
    for nom, echantillons in sons():
        ecrire_wav(os.path.join(DOSSIER, nom), echantillons)
    for nom, texte, codage in (("index.htm", INDEX, "ascii"), ("zumi.ini", REGLAGES, "cp1252")):
        with open(os.path.join(DOSSIER, nom), "w", encoding=codage, newline="\n") as f:
            f.write(texte)


if __name__ == "__main__":
    main_programme()
