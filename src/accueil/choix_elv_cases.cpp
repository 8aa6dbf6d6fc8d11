// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The main window's name cells and its name box.
#include "choix_elv.h"

#include "common/etat_commun.h"
#include "platform/ajustement.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"
#include "platform/messages.h"

#include <QFileInfo>
#include <QLineEdit>

void Choix_elv::appliquer_aspect(int i, Aspect a)
{
    aspects[i] = a;
    int fond = 8, texte = 15;
    switch (a) {
    case Aspect::Vide:
        break;
    case Aspect::Eleve:
        fond = 1;
        break;
    case Aspect::Choisi:
        fond = 11;
        texte = 1;
        break;
    case Aspect::MotPasse:
        fond = 4;
        texte = 14;
        break;
    case Aspect::NomRendu:
        fond = 4;
        break;
    }
    EtiquetteBouton* cellule = btn_nom[i];
    const QString montre = a == Aspect::MotPasse ? eleves[size_t(i)].mot_passe : eleves[size_t(i)].nom;
    cellule->setText(montre);
    // A small margin on each side, so a fitted name does not touch the cell's edges.
    cellule->setFont(
        police_ajustee(police_noms, montre, cellule->contentsRect().width() - 2 * echelle::px(30)));
    colorer(cellule, echelle::couleur(texte), echelle::couleur(fond));
    // Read aloud: the pupil's name even while his password is on show.
    const QString nom = eleves[size_t(i)].nom.trimmed();
    cellule->setAccessibleName(nom.isEmpty() ? etat.texte_caption(680) : nom);
    // A chosen name is checked for a screen reader, which hears the change: a second press
    // then starts the exercise.
    if (!nom.isEmpty() || cellule->choisissable())
        cellule->marquer_choisi(a == Aspect::Choisi);
    // The tip follows the cell's new state at once, not only when the mouse moves.
    if (Etiqu_conseil && cellule->underMouse()) {
        const QString conseil_ici = conseil_case(i);
        if (!conseil_ici.isNull())
            Etiqu_conseil->setText(conseil_ici);
    }
}

QString Choix_elv::conseil_case(int i) const
{
    switch (aspects[i]) {
    case Aspect::Vide:
        return etat.texte_caption(142);
    case Aspect::Eleve:
        return etat.texte_caption(143);
    case Aspect::Choisi:
        return etat.texte_caption(144);
    default:
        return QString(); // a shown password leaves the tip line as it is
    }
}

bool Choix_elv::tient_nom(int i) const
{
    // The pupil's name, not the text shown: a pupil whose (empty) password is on show is
    // still a pupil.
    return !eleves[size_t(i)].nom.trimmed().isEmpty();
}

void Choix_elv::presse_case(int i, Qt::MouseButton bouton)
{
    if (!tient_nom(i)) {
        terminer_saisie();
        ouvrir_saisie(i);
        return;
    }
    if (eleve_choisi >= 0 && mot_passe_montre[eleve_choisi])
        rendre_nom(eleve_choisi);
    if (saisie_ouverte())
        terminer_saisie();
    if (aspects[i] == Aspect::Choisi) {
        // The exercise road clears the selection itself.
        if (bouton == Qt::LeftButton) {
            lancer_exercice();
        } else {
            voir_resultats();
            effacer_selection();
        }
    } else {
        choisir_eleve(i);
    }
}

void Choix_elv::double_clic_case(int i)
{
    if (!tient_nom(i))
        return;
    terminer_saisie();
    effacer_selection();
    choisir_eleve(i);
    lancer_exercice();
}

void Choix_elv::choisir_eleve(int i)
{
    if (eleve_choisi >= 0 && eleve_choisi != i && tient_nom(eleve_choisi)) {
        mot_passe_montre[eleve_choisi] = false;
        appliquer_aspect(eleve_choisi, Aspect::Eleve);
    }
    eleve_choisi = i;
    appliquer_aspect(i, Aspect::Choisi);
    etat.fichier_resultats = nom_fichier_resultats(etat.texte_caption(802), etat.num_classe, i);
    etat.nom_eleve = eleves[size_t(i)].nom;
}

void Choix_elv::effacer_selection()
{
    if (eleve_choisi >= 0 && tient_nom(eleve_choisi)) {
        mot_passe_montre[eleve_choisi] = false;
        appliquer_aspect(eleve_choisi, Aspect::Eleve);
    }
    rafraichir();
    eleve_choisi = -1;
}

void Choix_elv::rendre_nom(int i)
{
    mot_passe_montre[i] = false;
    // The red stays until the selection changes.
    appliquer_aspect(i, Aspect::NomRendu);
}

void Choix_elv::terminer_saisie()
{
    if (saisie_ouverte() && !valider_nom())
        return;
    if (eleve_choisi >= 0) {
        if (mot_passe_montre[eleve_choisi])
            rendre_nom(eleve_choisi);
        effacer_selection();
    }
}

bool Choix_elv::valider_nom()
{
    const int i = eleve_choisi;
    const QString texte = saisie_nom ? saisie_nom->text() : QString();
    const QString avant = nom_avant_saisie;
    fermer_saisie();
    if (i < 0)
        return true;
    // A password shown under the box goes with it, whatever the box held.
    mot_passe_montre[i] = false;
    if (texte.trimmed().isEmpty()) {
        // Nothing written; a pupil already in the cell stays, in the file and on screen.
        appliquer_aspect(i, tient_nom(i) ? Aspect::Eleve : Aspect::Vide);
        return true;
    }
    // Passing over a pupil with the arrow keys, name unchanged, keeps his password.
    if ((avant.isNull() || texte != avant) && !ecrire_eleve(i, { texte, QString() }))
        return false;
    appliquer_aspect(i, Aspect::Eleve);
    effacer_selection();
    return true;
}

void Choix_elv::fermer_saisie()
{
    nom_avant_saisie = QString();
    if (!saisie_nom)
        return;
    saisie_nom->clear();
    // Keys go back to the cell, not to the next control (the group list).
    if (saisie_nom->hasFocus()) {
        if (eleve_choisi >= 0) {
            derniere_case = eleve_choisi;
            btn_nom[eleve_choisi]->setFocus(Qt::OtherFocusReason);
        } else {
            setFocus();
        }
    }
    saisie_nom->setVisible(false);
}

void Choix_elv::ouvrir_saisie(int i)
{
    eleve_choisi = i;
    boite_nom()->move(btn_nom[i]->pos());
    if (tient_nom(i)) {
        nom_avant_saisie = eleves[size_t(i)].nom;
        saisie_nom->setText(nom_avant_saisie);
        saisie_nom->end(false);
    } else {
        nom_avant_saisie = QString();
        saisie_nom->clear();
    }
    saisie_nom->setVisible(true);
    saisie_nom->raise();
    saisie_nom->setFocus();
}

bool Choix_elv::ecrire_eleve(int i, const Eleve& e)
{
    QString erreur;
    // A file gone since the load fails with the plain message, as a group without file does.
    const bool present
        = !fichier_classe.isEmpty() && QFileInfo::exists(fichiers::chercher_chemin(fichier_classe));
    if (present && ::ecrire_eleve(fichier_classe, i, e.nom, e.mot_passe, &erreur)) {
        eleves[size_t(i)] = e;
        return true;
    }
    QString texte = etat.texte_caption(589);
    if (!erreur.isEmpty())
        texte += QLatin1Char('\n') + erreur;
    boite_message(this, texte, windowTitle(), Icone::Erreur, Boutons::Ok);
    // Show what the file really holds.
    relire_classe();
    return false;
}
