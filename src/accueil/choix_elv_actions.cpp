// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// What is done for the designated pupil: his exercise, his results, deleting him, his password.
#include "choix_elv.h"

#include "common/accord.h"
#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "accueil/route.h"
#include "platform/controles.h"
#include "platform/messages.h"
#include "results/bilan.h"

// Acts on the designated pupil (eleve_choisi), which every action here reads first. Launching an
// exercise and viewing results both check the pupil's password; when the verdict is Nouveau, the
// password the check returns is written into the group file before going on, and a failed write
// stops the action. Deletion keeps an undo note, may remove the result files, then writes an empty
// record. Undo works only while the same group file is loaded. The password keys pass through
// accord_mot_passe first.
void Choix_elv::lancer_exercice()
{
    const int i = eleve_choisi;
    if (i < 0)
        return;
    // A copy the check may fill, so the password it returns can be written with the name.
    QString mot_passe = eleves[size_t(i)].mot_passe;
    const MotPasseEleve verdict = verifier_mot_passe_eleve(etat, this, mot_passe);
    if (verdict == MotPasseEleve::Refuse) {
        effacer_selection();
        return;
    }
    if (verdict == MotPasseEleve::Nouveau && !ecrire_eleve(i, { eleves[size_t(i)].nom, mot_passe })) {
        effacer_selection();
        return;
    }
    // The keys come back to the name they left.
    const bool au_clavier = case_focus() == i;
    // Both panels are hidden while the exercise runs; afterwards the selection is cleared and the
    // window activated again so the keys reach it.
    support_noms->setVisible(false);
    support_titre->setVisible(false);
    choisir_et_jouer(etat, this);
    support_noms->setVisible(true);
    support_titre->setVisible(true);
    effacer_selection();
    activateWindow();
    if (au_clavier)
        btn_nom[i]->setFocus(Qt::OtherFocusReason);
}

void Choix_elv::voir_resultats()
{
    const int i = eleve_choisi;
    if (i < 0)
        return;
    // Without a results file there is nothing to show, so no password is asked.
    if (!fichier_existe(etat.chemin_resultats())) {
        boite_message(
            this, etat.texte_caption(310), etat.texte_caption(313), Icone::Information, Boutons::Ok);
        return;
    }
    QString mot_passe = eleves[size_t(i)].mot_passe;
    const MotPasseEleve verdict = verifier_mot_passe_eleve(etat, this, mot_passe, AccesEleve::Resultats);
    if (verdict == MotPasseEleve::Refuse)
        return;
    if (verdict == MotPasseEleve::Nouveau && !ecrire_eleve(i, { eleves[size_t(i)].nom, mot_passe }))
        return;
    bilan b(etat, this);
    b.exec();
}

void Choix_elv::supprimer_eleve()
{
    const int i = eleve_choisi;
    if (!demander_accord(etat, this, etat.texte_caption(153)))
        return;
    const QStringList resultats = fichiers_resultats_eleve(etat.chemin_bilan, etat.num_classe, i);
    // What goes is kept first, for an undo.
    EleveSupprime note = noter_eleve(fichier_classe, i, eleves[size_t(i)], etat.chemin_bilan, resultats);
    // Results go only when the pupil has some and the teacher answers Yes; otherwise the undo note
    // keeps none.
    const bool sans_resultats = resultats.isEmpty()
        || boite_message(this, etat.texte_caption(158), etat.texte_caption(300), Icone::Erreur, Boutons::OuiNon)
            != Reponse::Oui;
    if (sans_resultats)
        note.resultats.clear();
    else if (!supprimer_fichiers(etat.chemin_bilan, resultats))
        boite_message(this, etat.texte_caption(346), windowTitle(), Icone::Exclamation, Boutons::Ok);
    // A name box open over the cell goes with the pupil: nothing is written from it.
    fermer_saisie();
    // A failed write keeps the previous undo note; ecrire_eleve has already read the group again.
    if (!ecrire_eleve(i, Eleve {}))
        return;
    derniere_suppression = std::move(note);
    mot_passe_montre[i] = false;
    appliquer_aspect(i, Aspect::Vide);
    effacer_selection();
}

void Choix_elv::annuler_suppression()
{
    // Only in the class it was made in.
    if (derniere_suppression.vide() || derniere_suppression.fichier_groupe != fichier_classe)
        return;
    QString erreur;
    const Retour r = remettre_eleve(derniere_suppression, &erreur);
    // An occupied cell gets its own caption, any other failure the error text. Either way the
    // group is read again so the cells match the file.
    if (r == Retour::Fait)
        derniere_suppression = EleveSupprime();
    else
        boite_message(this, etat.texte_caption(967) + etat.fin_ligne + (r == Retour::CaseOccupee ? etat.texte_caption(981) : erreur),
            windowTitle(), Icone::Exclamation, Boutons::Ok);
    relire_classe();
}

bool Choix_elv::accord_mot_passe(int caption_sans_mot_passe, int caption_accord)
{
    // Mode 0 is a group without passwords: the key only gets its message.
    if (etat.mode_mot_passe == 0) {
        boite_message(this, etat.texte_caption(caption_sans_mot_passe), windowTitle(), Icone::Information,
            Boutons::OkAnnuler);
        return false;
    }
    const int i = eleve_choisi;
    // A password already on show makes the key give the name back (NomRendu) instead of asking.
    if (mot_passe_montre[i]) {
        rendre_nom(i);
        return false;
    }
    return demander_accord(etat, this, etat.texte_caption(caption_accord));
}

void Choix_elv::montrer_mot_passe()
{
    const int i = eleve_choisi;
    if (!accord_mot_passe(169, 162))
        return;
    mot_passe_montre[i] = true;
    appliquer_aspect(i, Aspect::MotPasse);
}

void Choix_elv::effacer_mot_passe()
{
    const int i = eleve_choisi;
    if (!accord_mot_passe(168, 167))
        return;
    // The name is kept with an empty password; a failed write is reported by ecrire_eleve.
    ecrire_eleve(i, { eleves[size_t(i)].nom, QString() });
}
