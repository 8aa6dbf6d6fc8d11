// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Whatever the exercise writer is given, the file it writes reads back as what it wrote: no
// pair line turns into a marker, a page break or a lost pair, and writing what was read
// gives the same file again.
#include "commun_fuzz.h"
#include "editor/lecture_editeur.h"
#include "exercise/fichier_exercice.h"
#include "platform/cp1252.h"

namespace {

QString texte(fuzz::Decoupe& d)
{
    return cp1252::decoder(d.suivant());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    fuzz::Decoupe d(fuzz::octets(donnees, taille));
    ContenuExercice c;
    c.titre = texte(d).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    c.consigne = texte(d).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    c.aide = texte(d).remove(QLatin1Char('\r'));
    c.police = d.entier(2);
    c.gras = d.entier(1) == 1;
    c.taille = d.entier(2);
    c.pages = QList<QStringList>(pages_max, QStringList(paires_max));
    for (int p = 0; p < pages_max && !d.vide(); ++p)
        for (int r = 0; r < paires_max && !d.vide(); ++r) {
            const QString gauche = texte(d).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            const QString droite = texte(d).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            c.pages[p][r] = ligne_paire(gauche, droite);
        }

    const QStringList ecrites = lignes_exercice(c);
    const QString chemin = fuzz::dossier() + QStringLiteral("RETOUR.ZUM");
    if (!ecrire_exercice(chemin, c))
        fuzz::echec("write failed");
    const auto relu = lire_exercice_fichier(chemin);
    fuzz::verifier(relu.has_value(), "written file unreadable");
    fuzz::verifier(lignes_exercice(*relu) == ecrites, "reading back changed the exercise",
        ecrites.join(QLatin1Char('\n')));

    // The board deals from the same lines: it counts every pair the writer wrote.
    int paires = 0;
    for (const QStringList& page : relu->pages)
        for (const QString& l : page)
            paires += l.isEmpty() ? 0 : 1;
    const auto plateau = charger_exercice_fichier(chemin);
    fuzz::verifier(plateau && plateau->total_paires == paires, "the board counts other pairs");
    return 0;
}
