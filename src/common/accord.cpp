// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "accord.h"

#include "boite_saisie.h"
#include "etat_commun.h"
#include "platform/messages.h"

bool demander_accord(EtatCommun& etat, QWidget* parent, const QString& invite)
{
    // A group without passwords (mode 0) gets only a yes-or-no question, and only Yes agrees.
    if (etat.mode_mot_passe == 0)
        return boite_message(parent, invite, etat.texte_caption(800), Icone::Question, Boutons::OuiNon) == Reponse::Oui;
    boite_saisie boite(etat, parent);
    boite.preparer(invite + etat.fin_ligne + etat.texte_caption(120), 20, true);
    boite.verifier = [&etat](const QString& reponse) { return mot_passe_accepte(etat, reponse); };
    boite.refus = etat.texte_caption(715);
    etat.texte_retour.clear();
    boite.exec();
    // The box closes after OK even on a refused answer, so the kept answer is checked again;
    // Cancel leaves it empty, which is refused.
    return mot_passe_accepte(etat, etat.texte_retour);
}
