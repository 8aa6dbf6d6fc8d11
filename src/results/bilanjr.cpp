// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "bilanjr.h"

#include "common/accord.h"
#include "common/c_fic.h"
#include "common/documents.h"
#include "common/etat_commun.h"
#include "journal.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

// The dialog has a fixed size and no close box, so it closes through OK. The default choice 2 is
// the third option, and it does nothing when validated.
bilanjr::bilanjr(EtatCommun& e, QWidget* parent)
    : QDialog(
        parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , etat(e)
{
    setWindowTitle(etat.texte_caption(40));
    colorer(this, Qt::black, echelle::couleur(15));
    setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));
    // The outer size less the title bar and the borders.
    setFixedSize(echelle::taille(5580, 2475));

    Etiqu_explic = new QLabel(this);
    Etiqu_explic->setGeometry(echelle::rect(540, 120, 4455, 675));
    Etiqu_explic->setAlignment(Qt::AlignCenter);
    Etiqu_explic->setWordWrap(true);
    Etiqu_explic->setTextFormat(Qt::PlainText);
    colorer(Etiqu_explic, echelle::couleur(0), echelle::couleur(15));
    Etiqu_explic->setText(etat.texte_caption(45));

    groupe = new QButtonGroup(this);
    const double hauts[4] = { 900, 1140, 1380, 1620 };
    for (int i = 0; i < 4; ++i) {
        // Captions 41 to 44 give the options in order. Each button's id in the group is its index,
        // which is the value choix_bilan takes.
        Option_BilanJour[i] = new QRadioButton(etat.texte_caption(41 + i), this);
        Option_BilanJour[i]->setGeometry(echelle::rect(180, hauts[i], 5115, 195));
        colorer(Option_BilanJour[i], echelle::couleur(0));
        groupe->addButton(Option_BilanJour[i], i);
    }
    Option_BilanJour[2]->setChecked(true);
    // The keys start on the choice that is made, not on the first one shown unchecked.
    Option_BilanJour[2]->setFocus();
    // idToggled also fires for the button being unchecked. Only the newly checked one updates the
    // choice.
    connect(groupe, &QButtonGroup::idToggled, this, [this](int id, bool coche) {
        if (coche)
            choix_bilan = id;
    });

    Btn_Ok = new QPushButton(etat.texte_caption(10), this);
    Btn_Ok->setGeometry(echelle::rect(2340, 1980, 795, 375));
    Btn_Ok->setDefault(true);
    connect(Btn_Ok, &QPushButton::clicked, this, &bilanjr::valider);

    // The dialog is centred on the available area of its screen, or of the primary screen.
    if (const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        move(zone.center() - rect().center());
    }
}

void bilanjr::signaler(const QString& erreur)
{
    boite_message(this, etat.texte_caption(590) + etat.fin_ligne + erreur, etat.texte_caption(40),
        Icone::Exclamation, Boutons::Ok);
}

// The steps run in order and stop at the first failure: write the copy, check that the file is
// there, then open it. Only a started program returns true.
bool bilanjr::sortir()
{
    QString erreur;
    if (!sortir_bilan(etat, &erreur)) {
        signaler(erreur);
        return false;
    }
    // Only a copy that is really there may stand for the log about to be deleted.
    if (!fichier_existe(chemin_sortie())) {
        signaler(QDir::toNativeSeparators(chemin_sortie()));
        return false;
    }
    const lanceur::Resultat r = ouvrir_document(etat, this, chemin_sortie());
    if (r == lanceur::Resultat::Lance)
        return true;
    // Nothing opened the copy: nothing was printed, so the log must stay.
    const int caption = r == lanceur::Resultat::PasDeProgramme ? 600 : 601;
    boite_message(this,
        etat.texte_caption(caption) + etat.fin_ligne + QDir::toNativeSeparators(chemin_sortie()),
        etat.texte_caption(40), Icone::Exclamation, Boutons::Ok);
    return false;
}

void bilanjr::effacer()
{
    QString erreur;
    if (!effacer_bilan(etat, &erreur))
        signaler(erreur);
}

void bilanjr::valider()
{
    // Option 0 deletes only when sortir succeeded. Option 1 only prints, option 3 only deletes,
    // and option 2 does nothing.
    switch (choix_bilan) {
    case 0:
        // A log is thrown away only once a program has its printable copy.
        if (demander_accord(etat, this, etat.texte_caption(46)) && sortir())
            effacer();
        break;
    case 1:
        if (demander_accord(etat, this, etat.texte_caption(47)))
            sortir();
        break;
    case 3:
        if (demander_accord(etat, this, etat.texte_caption(48)))
            effacer();
        break;
    default:
        break;
    }
    // The dialog closes on every path, even after a refusal or a failure.
    accept();
}
