// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A parameter file of any content is read; what is read can be written and reads back the same.
#include "common/mot_passe.h"
#include "commun_fuzz.h"
#include "groups/groupe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QString dossier = fuzz::sous_dossier(QStringLiteral("par"));
    fuzz::ecrire(QStringLiteral("par/GROUPE00.PAR"), fuzz::octets(donnees, taille));
    const auto p = lire_parametres(dossier, 0);
    fuzz::verifier(p.has_value(), "a readable file was refused");
    if (!p->mot_passe_maitre)
        return 0;
    if (!ecrire_parametres(dossier, 0, *p, QStringLiteral("Classe")))
        fuzz::echec("writing the parameters failed");
    const auto relu = lire_parametres(dossier, 0);
    fuzz::verifier(relu.has_value(), "written file unreadable");
    // A digest is kept as it is; a password of an older file comes back as its digest.
    const bool garde = est_empreinte(p->mot_passe) || p->mot_passe.isEmpty()
        ? relu->mot_passe == p->mot_passe
        : mot_passe_correspond(relu->mot_passe, p->mot_passe);
    fuzz::verifier(relu->mot_passe_maitre && garde, "password changed", p->mot_passe);
    fuzz::verifier(relu->mot_passe_eleves == p->mot_passe_eleves, "pupil option changed");
    return 0;
}
