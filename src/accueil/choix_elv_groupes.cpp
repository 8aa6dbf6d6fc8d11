// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The main window's groups: the group list, the arrows, a new group and the settings offer.
#include "choix_elv.h"

#include "common/accord.h"
#include "common/etat_commun.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/elision.h"
#include "platform/messages.h"
#include "settings/parametres.h"

#include <QComboBox>

void Choix_elv::remplir_classes()
{
    remplir_classes(fichiers::Instantane(etat.chemin_groupes));
}

void Choix_elv::remplir_classes(const fichiers::Instantane& dossier)
{
    Liste_classes->clear();
    numeros_classes.clear();
    // Until its .PAR is read, an entry shows the name of a group without one.
    for (const QString& fichier : repertoire_groupes(dossier)) {
        const int numero = numero_groupe(fichier);
        Liste_classes->addItem(nom_dans_liste(std::nullopt, etat.texte_caption(110), numero));
        numeros_classes << numero;
    }
    noms_lus = QList<bool>(numeros_classes.size(), false);
    groupes_lus = dossier;
}

void Choix_elv::lire_noms_classes()
{
    if (!groupes_lus)
        return;
    auto* liste = static_cast<ListeDeroulanteElidee*>(Liste_classes);
    for (int i = 0; i < numeros_classes.size(); ++i) {
        if (noms_lus.at(i))
            continue;
        liste->changer_entree(i, lire_nom_dans_liste(*groupes_lus, numeros_classes.at(i), etat.texte_caption(110)));
        noms_lus[i] = true;
    }
}

void Choix_elv::selectionner_classe(int n)
{
    // Only the user's choice emits activated: the group is loaded here.
    Liste_classes->setCurrentIndex(n < Liste_classes->count() ? n : -1);
    changer_classe(n);
}

void Choix_elv::selectionner_numero(int numero)
{
    const int n = int(numeros_classes.indexOf(numero));
    Liste_classes->setCurrentIndex(n);
    terminer_saisie();
    position_classe = n;
    etat.num_classe = numero;
    charger_classe();
}

void Choix_elv::changer_classe(int n)
{
    terminer_saisie();
    position_classe = n;
    // The group's own number, from its file name; an empty folder keeps group 00.
    etat.num_classe = n >= 0 && n < numeros_classes.size() ? numeros_classes.at(n) : 0;
    charger_classe();
}

void Choix_elv::charger_classe()
{
    const ClasseChargee classe = groupes_lus
        ? ::charger_classe(*groupes_lus, etat.num_classe, etat.texte_caption(110))
        : ::charger_classe(etat.chemin_groupes, etat.num_classe, etat.texte_caption(110));
    // The group's entry takes the name just read.
    if (position_classe >= 0 && position_classe < numeros_classes.size()
        && numeros_classes.at(position_classe) == etat.num_classe) {
        static_cast<ListeDeroulanteElidee*>(Liste_classes)->changer_entree(position_classe, classe.nom_liste);
        noms_lus[position_classe] = true;
    }
    fermer_saisie();
    // A group file that cannot be read shows its group empty, never the previous group's
    // pupils under this group's number, and takes no record: a record written there could
    // replace a pupil nobody saw.
    eleves = classe.eleves.value_or(Eleves {});
    fichier_classe = classe.eleves ? classe.chemin_fichier : QString();
    afficher_cellules();
    etat.nom_classe = classe.nom_classe;
    etat.mode_mot_passe = classe.mode_mot_passe;
    etat.mot_passe = classe.mot_passe;

    colorer(Etiqu_classe, echelle::couleur(1));
    // The arrows walk the list; past its end a new group can be made while fewer than 100 exist.
    const bool precedente = position_classe > 0;
    btn_classePrecedente->setEnabled(precedente);
    Ligne1->setVisible(!precedente);
    Ligne2->setVisible(!precedente);
    const bool suivante
        = position_classe + 1 < numeros_classes.size() || numeros_classes.size() < nombre_classes_max;
    btn_ClasseSuivante->setEnabled(suivante);
    Ligne3->setVisible(!suivante);
    Ligne4->setVisible(!suivante);
    eleve_choisi = -1;

    if (!classe.eleves) {
        rafraichir();
        boite_message(this, etat.texte_caption(593) + QLatin1Char('\n') + nom_fichier_groupe(etat.num_classe),
            windowTitle(), Icone::Exclamation, Boutons::Ok);
    }
}

void Choix_elv::relire_classe()
{
    const std::optional<Eleves> lus = fichier_classe.isEmpty() ? std::nullopt : lire_eleves(fichier_classe);
    fermer_saisie();
    // Read again after a failed write: a file that cannot be read leaves the cells as they were.
    if (lus)
        eleves = *lus;
    afficher_cellules();
    eleve_choisi = -1;
}

void Choix_elv::afficher_cellules()
{
    for (int i = 0; i < nombre_eleves; ++i) {
        mot_passe_montre[i] = false;
        appliquer_aspect(i, tient_nom(i) ? Aspect::Eleve : Aspect::Vide);
    }
}

void Choix_elv::classe_precedente()
{
    colorer(btn_classePrecedente, echelle::couleur(13));
    rafraichir();
    if (position_classe > 0)
        selectionner_classe(position_classe - 1);
    rafraichir();
    colorer(btn_classePrecedente, echelle::couleur(1));
}

void Choix_elv::classe_suivante()
{
    colorer(btn_ClasseSuivante, echelle::couleur(13));
    rafraichir();
    terminer_saisie();
    if (position_classe + 1 < numeros_classes.size())
        selectionner_classe(position_classe + 1);
    else if (numeros_classes.size() < nombre_classes_max
        && demander_accord(etat, this, etat.texte_caption(156)))
        creer_classe();
    rafraichir();
    colorer(btn_ClasseSuivante, echelle::couleur(1));
}

bool Choix_elv::creer_classe()
{
    QStringList noms;
    for (int n = 200; n <= 204; ++n)
        noms << etat.texte_caption(n);
    const ResultatCreation r = ::creer_classe(etat.chemin_groupes, noms);
    if (r.erreur != ErreurCreation::Aucune) {
        QString texte = etat.texte_caption(589);
        if (!r.detail.isEmpty())
            texte += QLatin1Char('\n') + r.detail;
        boite_message(this, texte, windowTitle(), Icone::Erreur, Boutons::Ok);
        return false;
    }
    etat.num_classe = r.num_classe;
    etat.mode_mot_passe = 0;
    etat.mot_passe.clear();
    // Accepted settings read the group again; declined ones leave that to this function.
    if (!parametres_classe()) {
        remplir_classes();
        selectionner_numero(etat.num_classe);
    }
    return true;
}

bool Choix_elv::parametres_classe()
{
    terminer_saisie();
    colorer(Etiqu_classe, echelle::couleur(13));
    rafraichir();
    const bool accord = demander_accord(etat, this, etat.texte_caption(164));
    if (accord) {
        support_noms->setVisible(false);
        {
            parametres fenetre(etat, this);
            fenetre.exec();
        }
        // Read again for the group's new name and passwords.
        remplir_classes();
        selectionner_numero(etat.num_classe);
    }
    rafraichir();
    support_noms->setVisible(true);
    colorer(Etiqu_classe, echelle::couleur(1));
    return accord;
}
