// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "fenetre_sauvegardes.h"

#include "common/accord.h"
#include "common/etat_commun.h"
#include "groups/groupe.h"
#include "platform/clavier.h"
#include "platform/echelle.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Widgets are built top to bottom and the pupils' box is filled before remplir runs. remplir calls
// choix_change, which enables btn_eleve only when Liste_eleves already holds a pupil.
sauvegardes::sauvegardes(EtatCommun& e, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , etat(e)
    , lieux(sauvegarde::lieux_de(e))
{
    const auto c = [this](int n) { return etat.texte_caption(n); };
    setWindowTitle(c(958));
    // Scaled with the screen, as the program's other boxes: at full HD the system's own size is small.
    setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));
    auto* colonne = new QVBoxLayout(this);
    Etiqu_titre = new QLabel(c(977), this);
    Etiqu_titre->setTextFormat(Qt::PlainText);
    colonne->addWidget(Etiqu_titre);
    Liste_sauvegardes = new QListWidget(this);
    Liste_sauvegardes->setMinimumWidth(echelle::px(8400));
    // A long line (no backup yet, say) is read whole rather than cut at the border.
    Liste_sauvegardes->setWordWrap(true);
    // The label's access letter moves focus to the backups list.
    Etiqu_titre->setBuddy(Liste_sauvegardes);
    colonne->addWidget(Liste_sauvegardes);

    auto* boutons = new QHBoxLayout;
    btn_tout = new QPushButton(c(960), this);
    // The class by its name, as the settings window shows it.
    QString nom_classe = etat.nom_classe.trimmed();
    // A blank shared name falls back to the group's parameter file. When that file is missing or
    // its name is blank, nom_classe_defaut builds one from caption 110 and the class number.
    if (nom_classe.isEmpty()) {
        const auto p = lire_parametres(etat.chemin_groupes, etat.num_classe);
        nom_classe = p && !p->nom.trimmed().isEmpty() ? p->nom.trimmed() : nom_classe_defaut(c(110), etat.num_classe);
    }
    btn_classe = new QPushButton(c(961) + QStringLiteral(" « ") + nom_classe + QStringLiteral(" »"), this);
    boutons->addWidget(btn_tout);
    boutons->addWidget(btn_classe);
    colonne->addLayout(boutons);

    auto* eleve = new QHBoxLayout;
    Etiqu_eleve = new QLabel(c(979), this);
    Liste_eleves = new QComboBox(this);
    Etiqu_eleve->setBuddy(Liste_eleves);
    btn_eleve = new QPushButton(c(962), this);
    eleve->addWidget(Etiqu_eleve);
    eleve->addWidget(Liste_eleves, 1);
    eleve->addWidget(btn_eleve);
    colonne->addLayout(eleve);

    btn_fermer = new QPushButton(c(978), this);
    colonne->addWidget(btn_fermer, 0, Qt::AlignRight);

    // The pupils of the class being set, by their place in it.
    if (const auto eleves = lire_eleves(chemin_fichier_groupe(etat.chemin_groupes, etat.num_classe)))
        for (int i = 0; i < nombre_eleves; ++i)
            if (!(*eleves)[size_t(i)].nom.trimmed().isEmpty())
                Liste_eleves->addItem((*eleves)[size_t(i)].nom.trimmed(), i);

    clavier::nommer(Liste_sauvegardes, c(958), c(977));
    clavier::nommer(btn_tout, c(960));
    // Its accessible name is the whole button text, class name included.
    clavier::nommer(btn_classe, btn_classe->text());
    clavier::nommer(Liste_eleves, c(979));
    clavier::nommer(btn_eleve, c(962));
    clavier::nommer(btn_fermer, c(978));

    connect(btn_tout, &QPushButton::clicked, this, [this] { restaurer(sauvegarde::Portee::Tout); });
    connect(btn_classe, &QPushButton::clicked, this, [this] { restaurer(sauvegarde::Portee::Classe); });
    connect(btn_eleve, &QPushButton::clicked, this, [this] { restaurer(sauvegarde::Portee::Eleve); });
    connect(btn_fermer, &QPushButton::clicked, this, &QDialog::reject);
    // Each change of row recomputes which restore buttons are enabled.
    connect(Liste_sauvegardes, &QListWidget::currentRowChanged, this, [this] { choix_change(); });
    remplir();
}

// Rebuilds the list from the backups folder on every call; row i shows fiches[i], so rows and
// fiches share positions.
void sauvegardes::remplir()
{
    Liste_sauvegardes->clear();
    fiches = sauvegarde::lister(lieux.sauvegardes);
    for (const sauvegarde::Fiche& f : fiches)
        Liste_sauvegardes->addItem(etat.texte_caption(959)
                                       .arg(QLocale(QLocale::French).toString(f.moment, QStringLiteral("dddd d MMMM yyyy, HH:mm")))
                                       .arg(f.comptes.classes)
                                       .arg(f.comptes.eleves)
                                       .arg(f.comptes.lignes)
                                       .arg(f.comptes.exercices));
    // With no backup, one informative row is added without being selected. It lies at row 0 while
    // fiches is empty, so choix_change keeps every restore button off.
    if (fiches.isEmpty())
        Liste_sauvegardes->addItem(etat.texte_caption(976));
    else
        Liste_sauvegardes->setCurrentRow(0);
    // Called here too, so the buttons follow the new list even when no currentRowChanged is
    // emitted, as with the unselected placeholder row.
    choix_change();
}

void sauvegardes::choix_change()
{
    // A row counts only when it stands for a Fiche: -1 (nothing selected) and the placeholder row
    // both fail the bound on fiches.
    const bool choisie = Liste_sauvegardes->currentRow() >= 0 && Liste_sauvegardes->currentRow() < fiches.size();
    btn_tout->setEnabled(choisie);
    btn_classe->setEnabled(choisie);
    btn_eleve->setEnabled(choisie && Liste_eleves->count() > 0);
}

// Checks the row itself rather than relying on the buttons' enabled state.
bool sauvegardes::restaurer(sauvegarde::Portee portee)
{
    const int rang = Liste_sauvegardes->currentRow();
    if (rang < 0 || rang >= fiches.size())
        return false;
    // A copy, because remplir at the end replaces fiches.
    const sauvegarde::Fiche fiche = fiches[rang];
    const QString quand = QLocale(QLocale::French).toString(fiche.moment, QStringLiteral("d MMMM yyyy, HH:mm"));
    // When demander_accord refuses, nothing is restored and the list is left as it is.
    if (!demander_accord(etat, this, etat.texte_caption(963).arg(quand)))
        return false;
    sauvegarde::Choix choix;
    choix.portee = portee;
    choix.classe = etat.num_classe;
    // currentData is the cell number stored when the box was filled, not the box's row.
    // Blank-named cells are skipped, so row 2 may hold cell 5. An empty box gives 0 here, but
    // choix_change keeps btn_eleve disabled then.
    choix.eleve = Liste_eleves->currentData().toInt();
    QString erreur;
    QString avant;
    // On success avant receives the text shown after caption 964; on failure erreur receives the
    // text shown after caption 965.
    const bool fait = sauvegarde::restaurer(lieux, fiche.chemin, choix, QDateTime::currentDateTime(), &erreur, &avant);
    if (fait)
        boite_message(this, etat.texte_caption(964) + etat.fin_ligne + avant, windowTitle(), Icone::Information,
            Boutons::Ok);
    else
        boite_message(this, etat.texte_caption(965) + etat.fin_ligne + erreur, windowTitle(), Icone::Exclamation,
            Boutons::Ok);
    // Whatever the outcome, the list is read again from the folder and its first row selected
    // again.
    remplir();
    return fait;
}
