// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "enregistrer.h"

#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"
#include "platform/messages.h"
#include "regles_editeur.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

namespace {

// A pasted name goes through the same filter as typed keys.
class ValidateurNom : public QValidator {
public:
    using QValidator::QValidator;
    // The text is always replaced by its filtered form and accepted, so nothing pasted is refused
    // outright. The cursor is clamped to the new length; for example, a position of 10 in a name
    // filtered down to 6 characters becomes 6.
    State validate(QString& texte, int& position) const override
    {
        const QString garde = filtrer_nom(texte);
        position = int(std::min<qsizetype>(position, garde.size()));
        texte = garde;
        return Acceptable;
    }
};

} // namespace

enregistrer::enregistrer(EtatCommun& e, QWidget* parent)
    : QDialog(
        parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , etat(e)
{
    setModal(true);
    setWindowTitle(etat.texte_caption(353));
    // The fixed size and all the positions are given in the units echelle converts.
    setFixedSize(echelle::taille(2535, 3660));
    const QFont police = echelle::police(QStringLiteral("MS Sans Serif"), 8.25, true);
    setFont(police);

    Etiqu_nom = new QLabel(etat.texte_caption(337), this);
    Etiqu_nom->setGeometry(echelle::rect(120, 120, 2295, 255));
    saisie_nom = new QLineEdit(this);
    saisie_nom->setGeometry(echelle::rect(120, 390, 2295, 330));
    // The name is limited to 12 characters.
    saisie_nom->setMaxLength(12);
    saisie_nom->setValidator(new ValidateurNom(saisie_nom));
    // The filter sees each key before the box does.
    saisie_nom->installEventFilter(this);

    liste_fichiers = new QListWidget(this);
    liste_fichiers->setGeometry(echelle::rect(120, 840, 2295, 2250));
    liste_fichiers->addItems(fichiers::lister(etat.chemin_exercices(), etat.texte_caption(808)));
    connect(liste_fichiers, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { saisie_nom->setText(item->text().toUpper()); });
    // The arrows in the list name the file too, as a click does.
    connect(liste_fichiers, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // Only changes made while the list has the focus rename, so changes to the current item
        // that come from elsewhere leave the typed name alone.
        if (item && liste_fichiers->hasFocus())
            saisie_nom->setText(item->text().toUpper());
    });
    clavier::nommer(saisie_nom, etat.texte_caption(741));
    clavier::nommer(liste_fichiers, etat.texte_caption(743));

    btn_annuler = new QPushButton(etat.texte_caption(11), this);
    btn_annuler->setGeometry(echelle::rect(120, 3195, 1095, 375));
    Btn_Ok = new QPushButton(etat.texte_caption(10), this);
    Btn_Ok->setGeometry(echelle::rect(1320, 3195, 1095, 375));
    // Enter is handled by the window (see keyPressEvent): on Cancel it cancels, elsewhere it is OK.
    for (QPushButton* b : { btn_annuler, Btn_Ok }) {
        // With no default button, Enter reaches keyPressEvent instead of clicking a button.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(btn_annuler, &QPushButton::clicked, this, &enregistrer::reject);
    connect(Btn_Ok, &QPushButton::clicked, this, &enregistrer::valider);

    setTabOrder(saisie_nom, liste_fichiers);
    setTabOrder(liste_fichiers, btn_annuler);
    setTabOrder(btn_annuler, Btn_Ok);
    // The name starts as the file part of etat.texte_retour, in capitals.
    saisie_nom->setText(partie_fichier(etat.texte_retour).toUpper());
    saisie_nom->setFocus();

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->availableGeometry();
        // Centres the window in the primary screen's available area. For example, a 300-wide
        // window on a 1000-wide area starts 350 from the area's left edge.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

bool enregistrer::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == saisie_nom && evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        const QString texte = touche->text();
        // Keys without a character (arrows, Delete, Home, Tab's move) keep their own work.
        if (texte.isEmpty() || touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab)
            return false;
        // Shortcuts (Ctrl+A, Ctrl+C, Ctrl+V…) are the box's own; a paste goes through the validator.
        if (touche->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)
            || (texte.size() == 1 && texte[0] != QChar(8) && texte[0].category() == QChar::Other_Control))
            return false;
        // Input of several characters at once is swallowed.
        if (texte.size() != 1)
            return true;
        const QChar c = filtrer_touche_nom(texte[0]);
        // A key with no allowed form is swallowed.
        if (c.isNull())
            return true;
        // Backspace keeps the box's own deletion.
        if (c == QChar(8))
            return false;
        // The box gets the character filtrer_touche_nom returned, which may differ from the key
        // typed.
        saisie_nom->insert(QString(c));
        return true;
    }
    return QDialog::eventFilter(objet, evenement);
}

void enregistrer::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter saves under the name typed, as OK does, unless the keys are on Cancel.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // A held Enter acts once, not once per repeat.
        if (e->isAutoRepeat())
            return;
        if (focusWidget() == btn_annuler)
            reject();
        else
            valider();
        return;
    }
    QDialog::keyPressEvent(e);
}

void enregistrer::valider()
{
    const QString nom = completer_nom(saisie_nom->text(), etat.texte_caption(801));
    const QString chemin = etat.chemin_exercices() + nom;
    // A non-empty name that is not nom_significatif gets message 640. This test comes before the
    // path check, so such a name never reaches message 343.
    if (!nom.isEmpty() && !nom_significatif(saisie_nom->text())) {
        boite_message(this, etat.texte_caption(640), etat.texte_caption(330), Icone::Erreur, Boutons::Ok);
        return;
    }
    // An empty completed name or a path nom_possible rejects gets message 343, and the dialog
    // stays open.
    if (nom.isEmpty() || !nom_possible(chemin)) {
        boite_message(this, etat.texte_caption(343), etat.texte_caption(330), Icone::Erreur, Boutons::Ok);
        return;
    }
    // On success etat.texte_retour holds the full path.
    etat.texte_retour = chemin;
    QDialog::accept();
}

void enregistrer::reject()
{
    // On cancel etat.texte_retour is emptied, so an empty value tells the caller nothing was
    // chosen.
    etat.texte_retour.clear();
    QDialog::reject();
}
