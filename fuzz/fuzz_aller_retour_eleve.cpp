// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A pupil record written into a group file reads back as the name (15 characters) and password
// (3) that were written, without surrounding blanks, and no other record moves.
#include "common/global.h"
#include "commun_fuzz.h"
#include "groups/groupe.h"
#include "platform/cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    fuzz::Decoupe d(fuzz::octets(donnees, taille));
    const QByteArray depart = d.suivant();
    const int index = d.entier(nombre_eleves - 1);
    const QString nom = cp1252::decoder(d.suivant());
    const QString mot_passe = cp1252::decoder(d.suivant());

    const QString chemin = fuzz::ecrire(QStringLiteral("GROUPE01.DAT"), depart);
    const auto avant = lire_eleves(chemin);
    if (!ecrire_eleve(chemin, index, nom, mot_passe))
        fuzz::echec("record write failed");
    const auto apres = lire_eleves(chemin);
    fuzz::verifier(avant && apres, "group file unreadable");
    for (int i = 0; i < nombre_eleves; ++i) {
        if (i == index) {
            // NUL reads as a blank, and a record without a name is an empty cell.
            const QString attendu
                = oter_blancs(cadrer_gauche(nom, taille_nom).replace(QChar(), QLatin1Char(' ')));
            const QString mot
                = oter_blancs(cadrer_gauche(mot_passe, taille_mot_passe).replace(QChar(), QLatin1Char(' ')));
            fuzz::verifier((*apres)[i].nom == attendu, "name changed", nom);
            fuzz::verifier((*apres)[i].mot_passe == (attendu.isEmpty() ? QString() : mot), "password changed",
                mot_passe);
        } else {
            fuzz::verifier((*apres)[i] == (*avant)[i], "another record moved");
        }
    }
    return 0;
}
