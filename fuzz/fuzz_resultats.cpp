// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A results file of any content is read and sorted on every column without losing a line or
// changing one, and deleting a line by its content takes that line alone.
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
    const auto avant = lire_octets_resultats(chemin);
    fuzz::verifier(avant.has_value(), "a readable file was refused as bytes");
    if (avant->lignes.isEmpty())
        return 0;
    // The last line goes: its earliest copy is the one taken, the others stay in their order.
    const QByteArray choisie = avant->lignes.last().toByteArray();
    QByteArrayList attendues;
    bool prise = false;
    for (QByteArrayView l : avant->lignes) {
        if (!prise && l == choisie) {
            prise = true;
            continue;
        }
        attendues << l.toByteArray();
    }
    if (!effacer_lignes_resultats(chemin, { choisie }))
        fuzz::echec("deletion failed");
    const auto apres = lire_octets_resultats(chemin);
    fuzz::verifier(apres.has_value(), "file unreadable after a deletion");
    QByteArrayList relues;
    for (QByteArrayView l : apres->lignes)
        relues << l.toByteArray();
    fuzz::verifier(relues == attendues, "a deletion took the wrong lines");
    return 0;
}
