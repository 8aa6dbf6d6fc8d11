// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The settings window's two exercise lists, their arrows, the deletion, the printed lists, and
// the windows opened from them: the editor and the class overview.
#include "parametres.h"

#include "common/c_fic.h"
#include "common/documents.h"
#include "common/etat_commun.h"
#include "editor/editeur.h"
#include "groups/groupe.h"
#include "groups/liste_exercices.h"
#include "listes_classe.h"
#include "listes_imprimees.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"
#include "platform/garde_clic.h"
#include "platform/messages.h"
#include "results/apercu_classe.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>

namespace {

// Collects the entries' texts from top to bottom. The list file is written in this order, and it
// is also what remplir_source is given so that those entries are left out.
QStringList textes(const QListWidget* liste)
{
    QStringList t;
    for (int i = 0; i < liste->count(); ++i)
        t << liste->item(i)->text();
    return t;
}

// Returns the selected rows in ascending order, which is row order rather than the order they were
// clicked in. It is empty when nothing is selected.
QList<int> rangs_choisis(const QListWidget* liste)
{
    QList<int> rangs;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->isSelected())
            rangs << i;
    return rangs;
}

void remplir(QListWidget* liste, const QStringList& entrees)
{
    remplir_deux_colonnes(liste, entrees, colonne_nom_fichier);
}

// Extended selection lets Shift and Ctrl pick several entries, and both the arrows and
// choix_source act on all of them. Entries neither wrap nor elide, so the two columns keep their
// width.
QListWidget* liste_exercices(QWidget* parent, const QRect& place)
{
    auto* l = new ListeSansCourant(parent);
    l->setGeometry(place);
    l->setFont(echelle::police(QStringLiteral("Courier New"), 8.25));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setWordWrap(false);
    l->setUniformItemSizes(true);
    l->setTextElideMode(Qt::ElideNone);
    l->setItemDelegate(new DelegueDeuxColonnes(colonne_nom_fichier, l, false));
    colorer(l, echelle::couleur_bgr(0x800000), echelle::couleur_bgr(0xC0C0C0));
    return l;
}

QLabel* titre_liste(QWidget* parent, double y)
{
    auto* t = new QLabel(parent);
    t->setGeometry(echelle::rect(3720, y, 3660, 300));
    t->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 9.75));
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colorer(t, echelle::couleur(0));
    return t;
}

QLabel* symbole(QWidget* parent, double y, const QString& texte)
{
    auto* s = new QLabel(parent);
    // Sits 15 units above the title at the same y and is 30 units taller, so the symbol is centred
    // on the title's line.
    s->setGeometry(echelle::rect(7410, y - 15, 420, 330));
    s->setFont(echelle::police(QStringLiteral("Wingdings"), 18, true));
    s->setAlignment(Qt::AlignCenter);
    s->setText(texte);
    return s;
}

} // namespace

void parametres::construire_listes()
{
    Liste_source = liste_exercices(this, echelle::rect(120, 600, 8760, 2040));
    Liste_retenus = liste_exercices(this, echelle::rect(120, 3540, 8760, 1980));
    // The tip is attached to both the viewport, which gets the mouse over the entries, and the
    // list itself.
    conseil->attacher(Liste_source->viewport(), [this]() { return etat.texte_caption(259); });
    conseil->attacher(Liste_source, [this]() { return etat.texte_caption(259); });
    conseil->attacher(Liste_retenus->viewport(), [this]() { return etat.texte_caption(260); });
    conseil->attacher(Liste_retenus, [this]() { return etat.texte_caption(260); });

    etiqu_source = titre_liste(this, 2760);
    Etiqu_retenus = titre_liste(this, 3120);
    // Decoration: which list each title speaks of.
    Etiquette1 = symbole(this, 2760, QString(QChar(0x25B2)));
    Etiquette2 = symbole(this, 3120, QString(QChar(0x25BC)));

    const QFont fleches = echelle::police(QStringLiteral("Wingdings"), 18);
    btn_ajouter = bouton(7920, 2820, 435, 435, fleches, 265);
    btn_ajouter->setText(echelle::caractere_wingdings(242));
    btn_retirer = bouton(8445, 2820, 435, 435, fleches, 266);
    btn_retirer->setText(echelle::caractere_wingdings(241));
    // Each arrow is joined to both lists.
    for (double x : { 8137.0, 8662.0 })
        for (double d : { -30.0, 30.0 }) {
            Forme::ligne(this, x + d, 2640, x + d, 2820);
            Forme::ligne(this, x + d, 3255, x + d, 3540);
        }
    // A double-click on the source list edits the exercise, while one on the retained list only
    // shows it.
    connect(Liste_source, &QListWidget::itemDoubleClicked, this, &parametres::modifier_exercice);
    connect(Liste_retenus, &QListWidget::itemDoubleClicked, this, &parametres::voir_exercice);
    connect(btn_ajouter, &EtiquetteBouton::clique, this, &parametres::ajouter);
    connect(btn_retirer, &EtiquetteBouton::clique, this, &parametres::retirer);
}

QString parametres::chemin_liste() const
{
    return fichiers::chercher(etat.chemin_bilan, nom_liste_classe(etat.texte_caption(802), etat.num_classe));
}

void parametres::lire_liste()
{
    // The scope operator picks the free function that the member of the same name hides.
    const ListeRetenue liste = ::lire_liste(chemin_liste(), etat.chemin_exercices());
    // When the file was not read, the check boxes, Liste_retenus and etat keep their earlier
    // values.
    if (!liste.lue)
        return;
    // etat and the check boxes are updated together. Any nonzero value counts as on.
    etat.option_son = liste.option_son;
    etat.option_impression = liste.option_impression;
    Coche_son->setChecked(liste.option_son != 0);
    Coche_impression->setChecked(liste.option_impression != 0);
    remplir(Liste_retenus, liste.entrees);
}

bool parametres::ecrire_liste()
{
    return ecrire_liste(etat.texte_caption(589));
}

bool parametres::ecrire_liste(const QString& message)
{
    QString erreur;
    // The options are written as 1 or 0. The retained entries go to the file in the order the
    // window shows them.
    if (!::ecrire_liste(chemin_liste(), Coche_son->isChecked() ? 1 : 0, Coche_impression->isChecked() ? 1 : 0,
            textes(Liste_retenus), &erreur)) {
        boite_message(this, message + etat.fin_ligne + erreur,
            etat.texte_caption(240), Icone::Exclamation, Boutons::Ok);
        return false;
    }
    return true;
}

void parametres::remplir_source()
{
    // The list is emptied and painted before the folder scan, which may be slow, and the wait
    // cursor lasts until the scan ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Liste_source->clear();
    QApplication::processEvents();
    // Entries already retained are skipped. The call also updates mis_de_cote through its pointer.
    remplir(Liste_source,
        ::remplir_source(
            etat.chemin_exercices(), etat.texte_caption(808), textes(Liste_retenus), &mis_de_cote));
    QApplication::processEvents();
    QApplication::restoreOverrideCursor();
}

void parametres::afficher_nombres()
{
    // A title reads as caption 250 followed by " (12)" when the list holds 12 entries.
    etiqu_source->setText(etat.texte_caption(250) + QStringLiteral(" (")
        + QString::number(Liste_source->count()) + QStringLiteral(")"));
    Etiqu_retenus->setText(etat.texte_caption(251) + QStringLiteral(" (")
        + QString::number(Liste_retenus->count()) + QStringLiteral(")"));
    // Each list is read with its title and count.
    Liste_source->setAccessibleName(etiqu_source->text());
    Liste_retenus->setAccessibleName(Etiqu_retenus->text());
}

namespace {

void deplacer(QListWidget* origine, QListWidget* destination)
{
    // When the origin list is empty or has nothing chosen, both lists stay as they were.
    if (origine->count() == 0)
        return;
    // The lists are rebuilt from copies of their texts, and deplacer_entrees changes both copies,
    // instead of moving the items themselves.
    QStringList depart = textes(origine), arrivee = textes(destination);
    const QList<int> choisis = rangs_choisis(origine);
    if (choisis.isEmpty())
        return;
    deplacer_entrees(depart, choisis, arrivee);
    remplir(origine, depart);
    remplir(destination, arrivee);
}

} // namespace

void parametres::ajouter()
{
    RetourBouton retour(btn_ajouter);
    deplacer(Liste_source, Liste_retenus);
    // The titles' counts follow each move.
    afficher_nombres();
}

void parametres::retirer()
{
    RetourBouton retour(btn_retirer);
    deplacer(Liste_retenus, Liste_source);
    afficher_nombres();
}

QStringList parametres::choix_source() const
{
    QStringList choix;
    for (int i : rangs_choisis(Liste_source))
        choix << Liste_source->item(i)->text();
    return choix;
}

void parametres::effacer()
{
    RetourBouton retour(btn_effacer);
    const QString titre = etat.texte_caption(240);
    // Only Yes deletes; No and Cancel both leave everything as it was.
    if (boite_message(this, etat.texte_caption(345), titre, Icone::Exclamation, Boutons::OuiNonAnnuler)
        != Reponse::Oui)
        return;
    const Effacement resultat = effacer_exercices(etat.chemin_exercices(), choix_source());
    // One box is shown for each protected file and one for each file that could not be deleted,
    // protected files first.
    for (const QString& chemin : resultat.proteges)
        boite_message(this, etat.texte_caption(346) + QStringLiteral(" - ") + chemin, titre, Icone::Erreur,
            Boutons::Ok);
    for (const QString& chemin : resultat.echecs)
        boite_message(this, etat.texte_caption(612) + etat.fin_ligne + texte_echec(chemin, 0), titre,
            Icone::Erreur, Boutons::Ok);
    // The source list is read from the disk again, so deleted files disappear from it and the
    // counts follow.
    remplir_source();
    afficher_nombres();
}

void parametres::sortir_document(const QByteArray& octets)
{
    // With no private folder the path stays empty. ecrire_octets is then skipped, and the failure
    // box is shown with an empty reason.
    const QString dossier = fichiers::dossier_prive();
    // The file as it is on the disk: the one written, whatever its capitals.
    const QString chemin = dossier.isEmpty() ? QString() : fichiers::chercher(dossier, nom_liste_imprimee());
    QString erreur;
    if (chemin.isEmpty() || !ecrire_octets(chemin, octets, &erreur)) {
        boite_message(this, etat.texte_caption(610) + etat.fin_ligne + erreur,
            etat.texte_caption(240), Icone::Exclamation, Boutons::Ok);
        return;
    }
    // With no program for RTF files the document is only in a private folder: say where.
    if (ouvrir_document(etat, this, chemin) == lanceur::Resultat::PasDeProgramme)
        boite_message(this, etat.texte_caption(651) + etat.fin_ligne + QDir::toNativeSeparators(chemin),
            etat.texte_caption(240), Icone::Exclamation, Boutons::Ok);
}

void parametres::imprimer_liste()
{
    RetourBouton retour(Btn_imprimer);
    // An empty source list prints nothing and shows no message, unlike imprimer_selection, which
    // tells the teacher.
    if (Liste_source->count() == 0)
        return;
    sortir_document(rtf_liste(textes(Liste_source), etat.texte_caption(800)));
}

void parametres::imprimer_selection()
{
    RetourBouton retour(Btn_ImprimerSelection, true);
    if (!selection_presente(Liste_source)) {
        boite_message(
            this, etat.texte_caption(317), etat.texte_caption(240), Icone::Information, Boutons::Ok);
        return;
    }
    // The document is built from the chosen entries, in row order, and from the exercise folder.
    sortir_document(rtf_contenu(choix_source(), etat.chemin_exercices()));
}

void parametres::ouvrir_editeur(const QString& demande)
{
    // The editor is told what to do through etat.texte_retour: empty for a new exercise, or a
    // leading "1" to edit or "0" to view, followed by the exercise's path.
    etat.texte_retour = demande;
    Editeur editeur(etat, this);
    // The editor opens under the mouse: the rest of the double-click is not for it.
    GardeDoubleClic garde;
    garde.proteger(&editeur);
    garde.armer();
    // Blocks until the editor closes. The editor is destroyed when this function returns.
    editeur.exec();
}

void parametres::relire_listes()
{
    // The retained list is read first, because remplir_source leaves out whatever it holds.
    lire_liste();
    remplir_source();
    afficher_nombres();
}

void parametres::nouvel_exercice()
{
    RetourBouton retour(btn_nouveau);
    // The moves made so far are saved first, since the lists are read again afterwards. A list
    // that cannot be saved does not keep the teacher from writing an exercise: the window then
    // keeps its own lists instead of reading the file again.
    const bool liste_enregistree
        = ecrire_liste(etat.texte_caption(631) + etat.fin_ligne + etat.texte_caption(633));
    ouvrir_editeur(QString());
    if (liste_enregistree) {
        relire_listes();
    } else {
        remplir_source();
        afficher_nombres();
    }
}

void parametres::modifier_exercice()
{
    // With no current entry nothing opens.
    const QListWidgetItem* entree = Liste_source->currentItem();
    if (!entree)
        return;
    // For example, "1" followed by the exercise folder and the file name taken from the entry.
    ouvrir_editeur(QStringLiteral("1") + etat.chemin_exercices() + nom_fichier_entree(entree->text()));
    // A changed title, or a file saved under another name, shows at once. The exercise itself
    // is the editor's business: only the list is spoken of here.
    if (ecrire_liste(etat.texte_caption(631))) {
        relire_listes();
    } else {
        remplir_source();
        afficher_nombres();
    }
}

void parametres::voir_exercice()
{
    const QListWidgetItem* entree = Liste_retenus->currentItem();
    if (!entree)
        return;
    ouvrir_editeur(QStringLiteral("0") + etat.chemin_exercices() + nom_fichier_entree(entree->text()));
}

void parametres::voir_classe()
{
    RetourBouton retour(btn_apercu);
    // Shown modally; the settings window waits until it closes.
    apercu_classe fenetre(etat, this);
    fenetre.exec();
}
