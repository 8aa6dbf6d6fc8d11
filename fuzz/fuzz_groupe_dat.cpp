// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A group file of any size and bytes gives 44 cells, with names of at most 15 characters and
// passwords of at most 3.
#include "commun_fuzz.h"
#include "groups/groupe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const auto eleves
        = lire_eleves(fuzz::ecrire(QStringLiteral("GROUPE00.DAT"), fuzz::octets(donnees, taille)));
    fuzz::verifier(eleves.has_value(), "a readable file was refused");
    for (const Eleve& e : *eleves) {
        fuzz::verifier(e.nom.size() <= taille_nom, "name too long", e.nom);
        fuzz::verifier(e.mot_passe.size() <= taille_mot_passe, "password too long", e.mot_passe);
    }
    return 0;
}
