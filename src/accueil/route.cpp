// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "route.h"

#include "common/boite_saisie.h"
#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "common/mot_passe.h"
#include "exercise/exercice.h"
#include "groups/groupe.h"
#include "groups/liste_exercices.h"
#include "ouvrir.h"
#include "platform/fichiers.h"

#include <QCoreApplication>

MotPasseEleve verifier_mot_passe_eleve(
    EtatCommun& etat, QWidget* parent, QString& mot_passe, AccesEleve acces)
{
    if (etat.mode_mot_passe != 2)
        return MotPasseEleve::Accepte;
    const QString connu = mot_passe.trimmed();
    if (!connu.isEmpty()) {
        const bool resultats = acces == AccesEleve::Resultats;
        const QString reponse
            = demander_saisie(etat, parent, etat.texte_caption(159), resultats ? 20 : 3, true).trimmed();
        // Both ignore case; the results compare in capitals, where "SS" also matches "ß".
        const bool bon = resultats
            ? reponse.toUpper() == connu.toUpper() || mot_passe_correspond(etat.mot_passe, reponse)
            : reponse.compare(connu, Qt::CaseInsensitive) == 0;
        return bon ? MotPasseEleve::Accepte : MotPasseEleve::Refuse;
    }
    const QString nouveau = demander_saisie(etat, parent, etat.texte_caption(161), 3, false).trimmed();
    if (nouveau.isEmpty())
        return MotPasseEleve::Refuse;
    mot_passe = nouveau;
    return MotPasseEleve::Nouveau;
}

void choisir_et_jouer(EtatCommun& etat, QWidget* parent)
{
    // Opened by its usual spelling; another one is looked for only when that is absent.
    const QString liste
        = fichiers::joindre(etat.chemin_bilan, nom_liste_classe(etat.texte_caption(802), etat.num_classe));

    ouvrir choix(etat, parent);
    // A group without a readable list is offered the whole folder.
    const bool depuis_liste = choix.lire_liste_classe(liste);
    if (!depuis_liste) {
        // Not the options the previous pupil's road left behind.
        etat.option_son = option_son_sans_liste;
        etat.option_impression = option_impression_sans_liste;
        choix.lister_exercices();
    }

    etat.texte_retour.clear();
    switch (choix.nombre_entrees()) {
    case 0:
        // Nothing of the list is left: the whole folder is offered (already there otherwise).
        if (depuis_liste)
            choix.lister_exercices();
        choix.exec();
        break;
    case 1:
        etat.texte_retour = nom_fichier_entree(choix.entree(0));
        break;
    default:
        choix.exec();
        break;
    }
    if (etat.texte_retour.isEmpty())
        return;
    const QString chemin = fichiers::chercher(choix.dossier_exercices(), etat.texte_retour);
    if (!fichier_existe(chemin)) {
        etat.texte_retour.clear();
        return;
    }
    etat.texte_retour = chemin;
    QCoreApplication::processEvents();
    exercice fenetre(etat, parent);
    fenetre.exec();
}
