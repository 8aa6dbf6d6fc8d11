#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
"""Writes the sample exercises of the folder exercices/ (Windows-1252, CR LF), in the order the
program's own writer uses: title, the pairs of each page followed by "-----", the help lines
"@A", the instruction "@C", then "@P", "@G" and "@T".

    python3 tools/exercices.py [target folder]   (default: exercices/ beside tools/)
"""
import os
import sys

EXERCICES = [
    {
        "fichier": "CAPITALE.ZUM",
        "titre": "Les capitales d'Europe",
        "pages": [
            [("France", "Paris"), ("Allemagne", "Berlin"), ("Espagne", "Madrid"), ("Italie", "Rome"),
             ("Portugal", "Lisbonne"), ("Belgique", "Bruxelles"), ("Pays-Bas", "Amsterdam"),
             ("Suisse", "Berne"), ("Autriche", "Vienne"), ("Grèce", "Athènes"), ("Irlande", "Dublin"),
             ("Royaume-Uni", "Londres")],
            [("Pologne", "Varsovie"), ("Suède", "Stockholm"), ("Norvège", "Oslo"),
             ("Danemark", "Copenhague"), ("Finlande", "Helsinki"), ("Hongrie", "Budapest"),
             ("Roumanie", "Bucarest"), ("Tchéquie", "Prague"), ("Croatie", "Zagreb"),
             ("Bulgarie", "Sofia")],
        ],
        "aide": ["La capitale est la ville où siège le gouvernement d'un pays.",
                 "Regarde une carte de l'Europe si tu hésites."],
        "consigne": "Relie chaque pays à sa capitale.",
        "police": 0, "gras": 1, "taille": 1,
    },
    {
        "fichier": "ANIMAUX.ZUM",
        "titre": "Les animaux en anglais",
        "pages": [
            [("le chat", "the cat"), ("le chien", "the dog"), ("la vache", "the cow"),
             ("le cheval", "the horse"), ("le cochon", "the pig"), ("le mouton", "the sheep"),
             ("la poule", "the hen"), ("le canard", "the duck"), ("la souris", "the mouse"),
             ("le lapin", "the rabbit")],
            [("l'oiseau", "the bird"), ("le poisson", "the fish"), ("l'éléphant", "the elephant"),
             ("le singe", "the monkey"), ("l'ours", "the bear"), ("le loup", "the wolf"),
             ("le renard", "the fox"), ("la grenouille", "the frog"), ("le bœuf", "the ox")],
        ],
        "aide": ["En anglais, « le » et « la » se disent tous les deux « the »."],
        "consigne": "Trouve le nom anglais de chaque animal.",
        "police": 1, "gras": 1, "taille": 2,
    },
    {
        "fichier": "TABLE7.ZUM",
        "titre": "La table de 7",
        "pages": [
            [(f"7 × {n}", str(7 * n)) for n in range(1, 7)],
            [(f"7 × {n}", str(7 * n)) for n in range(7, 13)],
        ],
        "aide": [],
        "consigne": "Relie chaque multiplication à son résultat.",
        "police": 2, "gras": 1, "taille": 2,
    },
    {
        "fichier": "MASCFEM.ZUM",
        "titre": "Masculin et féminin",
        "pages": [
            [("un boulanger", "une boulangère"), ("un acteur", "une actrice"),
             ("un chanteur", "une chanteuse"), ("un lion", "une lionne"), ("un cousin", "une cousine"),
             ("un roi", "une reine"), ("un coq", "une poule"), ("un prince", "une princesse")],
            [("un loup", "une louve"), ("un directeur", "une directrice"), ("un sportif", "une sportive"),
             ("un oncle", "une tante"), ("un garçon", "une fille"), ("un cheval", "une jument"),
             ("un musicien", "une musicienne")],
        ],
        "aide": [],
        "consigne": "Relie chaque nom masculin à son féminin.",
        "police": 0, "gras": 0, "taille": 1,
    },
    {
        "fichier": "CONTRAIR.ZUM",
        "titre": "Les contraires",
        "pages": [
            [("grand", "petit"), ("chaud", "froid"), ("le jour", "la nuit"), ("ouvrir", "fermer"),
             ("monter", "descendre"), ("rapide", "lent"), ("plein", "vide"), ("gagner", "perdre"),
             ("lourd", "léger"), ("propre", "sale"), ("avant", "après"), ("toujours", "jamais")],
        ],
        "aide": ["Un contraire dit exactement l'inverse :",
                 "",
                 "si le verre n'est pas plein, il est vide."],
        "consigne": "Relie chaque mot à son contraire.",
        "police": 1, "gras": 1, "taille": 1,
    },
    {
        "fichier": "DEPARTEM.ZUM",
        "titre": "Les numéros des départements",
        "pages": [
            [("Ain", "01"), ("Aisne", "02"), ("Allier", "03"), ("Alpes-de-Haute-Provence", "04"),
             ("Hautes-Alpes", "05"), ("Alpes-Maritimes", "06"), ("Ardèche", "07"), ("Ardennes", "08")],
            [("Ariège", "09"), ("Aube", "10"), ("Aude", "11"), ("Aveyron", "12"),
             ("Bouches-du-Rhône", "13"), ("Calvados", "14"), ("Cantal", "15"), ("Charente", "16")],
            [("Finistère", "29"), ("Gironde", "33"), ("Isère", "38"), ("Loire-Atlantique", "44"),
             ("Nord", "59"), ("Bas-Rhin", "67"), ("Rhône", "69"), ("Paris", "75")],
        ],
        "aide": ["Le numéro du département termine les plaques d'immatriculation",
                 "et commence le code postal."],
        "consigne": "Relie chaque département à son numéro.",
        "police": 0, "gras": 1, "taille": 0,
    },
    {
        "fichier": "SYNONYME.ZUM",
        "titre": "Les synonymes",
        "pages": [
            [("content", "joyeux"), ("une maison", "une demeure"), ("commencer", "débuter"),
             ("regarder", "observer"), ("la peur", "la frayeur"), ("beau", "joli"),
             ("calme", "tranquille"), ("rapide", "vif")],
            [("finir", "terminer"), ("triste", "malheureux"), ("une voiture", "une automobile"),
             ("crier", "hurler"), ("habiter", "résider"), ("courageux", "brave"), ("malin", "rusé")],
        ],
        "aide": ["Deux synonymes ont presque le même sens."],
        "consigne": "Relie les mots qui veulent dire la même chose.",
        "police": 2, "gras": 0, "taille": 1,
    },
    {
        "fichier": "ETRE.ZUM",
        "titre": "Conjuguer le verbe être",
        "pages": [
            [("Aujourd’hui, je", "suis"), ("Aujourd’hui, tu", "es"), ("Aujourd’hui, il", "est"),
             ("Aujourd’hui, nous", "sommes"), ("Aujourd’hui, vous", "êtes"), ("Aujourd’hui, ils", "sont")],
            [("Hier, j’", "étais"), ("Hier, elle", "était"),
             ("Hier, nous", "étions"), ("Hier, vous", "étiez"), ("Hier, elles", "étaient")],
            [("Demain, je", "serai"), ("Demain, tu", "seras"), ("Demain, on", "sera"),
             ("Demain, nous", "serons"), ("Demain, vous", "serez"), ("Demain, ils", "seront")],
        ],
        "aide": ["Aujourd’hui : le présent.",
                 "Hier : l’imparfait.",
                 "Demain : le futur."],
        "consigne": "Relie chaque pronom à la bonne forme du verbe être.",
        "police": 1, "gras": 1, "taille": 1,
    },
]


def verifier(ex):
    """The sample must be playable to its end by the program's rules."""
    assert 1 <= len(ex["pages"]) <= 10, ex["fichier"]
    for page in ex["pages"]:
        assert 1 <= len(page) <= 12, ex["fichier"]
        # Cards match by their text: a text shown twice on a page could only be joined in one order.
        textes = [t for paire in page for t in paire]
        assert len(set(textes)) == len(textes), ex["fichier"] + ": same text twice on a page"
        for g, d in page:
            for t in (g, d):
                assert t.strip() and "|" not in t, ex["fichier"] + ": " + t
                assert t == t.strip(), ex["fichier"] + ": spaces around " + t
            assert not g.startswith("@") and not g.startswith("---"), ex["fichier"] + ": " + g
            assert g != d, ex["fichier"] + ": " + g
    for p in ("police", "gras", "taille"):
        assert ex[p] in (0, 1, 2)


def lignes(ex):
    out = [ex["titre"].strip()]
    for page in ex["pages"]:
        out += [f"{g}|{d}" for g, d in page]
        out.append("-----")
    if any(l.strip() for l in ex["aide"]):
        out += ["@A" + l for l in ex["aide"]]
    if ex["consigne"].strip():
        out.append("@C" + ex["consigne"].strip())
    out += [f"@P{ex['police']}", f"@G{ex['gras']}", f"@T{ex['taille']}"]
    return out


def main():
    racine = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    cible = sys.argv[1] if len(sys.argv) > 1 else os.path.join(racine, "exercices")
    os.makedirs(cible, exist_ok=True)
    for ex in EXERCICES:
        verifier(ex)
        octets = "".join(l + "\r\n" for l in lignes(ex)).encode("cp1252")
        with open(os.path.join(cible, ex["fichier"]), "wb") as f:
            f.write(octets)
        print(ex["fichier"], len(ex["pages"]), "page(s)")


if __name__ == "__main__":
    main()
