// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A group exercise list of any content: options are digits read from line 1, and every entry
// names a bare file of the exercise folder.
#include "commun_fuzz.h"
#include "groups/liste_exercices.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    static const QString exercices = [] {
        const QString d = fuzz::sous_dossier(QStringLiteral("ZUM"));
        for (const char* nom : { "ZUM00001.ZUM", "A.ZUM", "ZUMI_001.ZUM" }) {
            QFile f(d + QLatin1String(nom));
            if (f.open(QIODevice::WriteOnly))
                f.write("Titre\r\na|b\r\n");
        }
        return d;
    }();
    const QString chemin = fuzz::ecrire(QStringLiteral("ZUM_00.LST"), fuzz::octets(donnees, taille));
    const auto liste = lire_liste_classe(chemin, exercices);
    fuzz::verifier(liste.has_value(), "a readable list was refused");
    for (const QString& e : liste->entrees) {
        const QString nom = nom_fichier_entree(e);
        fuzz::verifier(
            !nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\')) && nom != QLatin1String(".."),
            "an entry leaves the exercise folder", e);
    }
    return 0;
}
