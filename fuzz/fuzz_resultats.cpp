// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A results file of any content is read, sorted on every column and rewritten without losing a
// line or changing one.
#include "commun_fuzz.h"
#include "results/fichier_resultats.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QString chemin = fuzz::ecrire(QStringLiteral("ZUM_0000.DAT"), fuzz::octets(donnees, taille));
    const auto lignes = lire_resultats(chemin);
    fuzz::verifier(lignes.has_value(), "a readable file was refused");
    QStringList attendu = *lignes;
    std::sort(attendu.begin(), attendu.end());
    for (int colonne : colonnes_tri) {
        QStringList hors;
        const QStringList liste = trier_liste(*lignes, colonne, &hors);
        QStringList tout = liste + hors;
        std::sort(tout.begin(), tout.end());
        fuzz::verifier(tout == attendu, "sorting lost or changed a line");
    }
    QStringList hors;
    const QStringList liste = trier_liste(*lignes, colonnes_tri[0], &hors);
    if (!reecrire_resultats(chemin, liste, hors))
        fuzz::echec("rewrite failed");
    const auto relu = lire_resultats(chemin);
    fuzz::verifier(relu && *relu == liste + hors, "rewritten file differs");
    return 0;
}
