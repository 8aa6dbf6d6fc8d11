// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The editor's page model as the window shows it: pages, clipboards, fonts, special keys.
#include "common/etat_commun.h"
#include "common/global.h"
#include "editeur.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/cp1252.h"
#include "platform/echelle.h"
#include "platform/messages.h"
#include "saisies_editeur.h"
#include "tableur.h"
#include "typographie.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

// The text box that has the focus and may be typed into; nothing for any other control.
QWidget* boite_active()
{
    QWidget* w = QApplication::focusWidget();
    if (!w || !w->isEnabled())
        return nullptr;
    // A read-only box counts as no box here, so cutting, pasting and the special letters leave it
    // unchanged.
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->isReadOnly() ? nullptr : l;
    if (auto* z = qobject_cast<QPlainTextEdit*>(w))
        return z->isReadOnly() ? nullptr : z;
    return nullptr;
}

} // namespace

// Copies the texts of all paires_max rows, left and right columns in row order, into tableau_pages
// under page_courante. Every page change and page operation calls it first, so what was typed on
// the shown page is kept.
void Editeur::ranger_page()
{
    QStringList gauches, droites;
    for (int r = 0; r < paires_max; ++r) {
        gauches << saisie_gauche[r]->text();
        droites << saisie_droite[r]->text();
    }
    tableau_pages.ranger_page(page_courante, gauches, droites);
}

void Editeur::afficher_page()
{
    // remplissage stays raised while the boxes are filled and is lowered before
    // suivre_enregistrement runs.
    remplissage = true;
    for (int r = 0; r < paires_max; ++r) {
        // Rows in tableau_pages are numbered from 1, so box r shows row r + 1.
        const auto [gauche, droite] = tableau_pages.cases(page_courante, r + 1);
        saisie_gauche[r]->setText(gauche);
        saisie_droite[r]->setText(droite);
        // The cursor goes back to the start so a long item shows its beginning.
        saisie_gauche[r]->setCursorPosition(0);
        saisie_droite[r]->setCursorPosition(0);
        // The rollback in gauche_modifiee returns to this value, so a refused key on a new page
        // restores that page's text, not a previous page's.
        gauche_acceptee[r] = gauche;
    }
    remplissage = false;
    suivre_enregistrement();
}

void Editeur::changer_page(int page)
{
    // The shown page must be stored before page_courante changes, or its text would be stored
    // under the new page number.
    ranger_page();
    page_courante = page;
    montrer_numero_page();
    afficher_page();
    // The buttons follow the range 1 to pages_max; changer_page itself does not check the page it
    // is given.
    btn_pagePrecedente->setEnabled(page_courante > 1);
    btn_pageSuivante->setEnabled(page_courante < pages_max);
    // The announcement reads the accessible name that montrer_numero_page has just set, so that
    // call must come first.
    clavier::annoncer(this, Etiqu_page->accessibleName());
}

void Editeur::montrer_numero_page()
{
    Etiqu_page->setText(QString::number(page_courante));
    // Caption 752 takes the page shown and the page count, for example page 3 and pages_max. It is
    // given to every row box as its description.
    const QString nom = etat.texte_caption(752).arg(page_courante).arg(pages_max);
    Etiqu_page->setAccessibleName(nom);
    for (int r = 0; r < paires_max; ++r) {
        saisie_gauche[r]->setAccessibleDescription(nom);
        saisie_droite[r]->setAccessibleDescription(nom);
    }
}

void Editeur::page_suivante()
{
    if (page_courante < pages_max)
        changer_page(page_courante + 1);
}

void Editeur::page_precedente()
{
    if (page_courante > 1)
        changer_page(page_courante - 1);
}

// Resets bold, font and size through the same methods the buttons use, so the buttons and the row
// fonts follow. Each is called only when the value differs. basculer_gras toggles, so calling it
// without the test would turn bold off again.
void Editeur::vider_editeur()
{
    tableau_pages.vider();
    if (!gras)
        basculer_gras();
    if (police != 0)
        choisir_police(0);
    if (taille != 1)
        choisir_taille(1);
    remplissage = true;
    Saisie_titre->clear();
    saisie_consigne->clear();
    saisie_aide->clear();
    remplissage = false;
    page_courante = 1;
    // The table is emptied first, so afficher_page fills the boxes with empty cells. ranger_page
    // is not called, so the old page is not stored back.
    afficher_page();
    btn_pagePrecedente->setEnabled(false);
    btn_pageSuivante->setEnabled(true);
    montrer_numero_page();
    // modifie_ is cleared last, after afficher_page has run suivre_enregistrement.
    modifie_ = false;
}

ContenuExercice Editeur::contenu() const
{
    ContenuExercice c;
    c.titre = Saisie_titre->text();
    // Pages come from tableau_pages, so text typed on the shown page is included only once
    // ranger_page has stored it.
    c.pages = tableau_pages.toutes();
    c.aide = saisie_aide->toPlainText();
    c.a_aide = non_blanc(c.aide);
    c.consigne = saisie_consigne->text();
    c.police = police;
    c.gras = gras;
    c.taille = taille;
    return c;
}

// A left item that would read back as something else is refused as it is typed.
void Editeur::gauche_modifiee(int r)
{
    QLineEdit* boite = saisie_gauche[r];
    if (!gauche_refusee(boite->text())) {
        // Each accepted text becomes the new point to roll back to.
        gauche_acceptee[r] = boite->text();
        noter_modification();
        return;
    }
    const int curseur = boite->cursorPosition();
    // ecart is how much longer the refused text is than the last accepted one. For example, with
    // "ab" accepted and "abc" typed with the cursor at 3, ecart is 1 and the cursor returns to 2,
    // after "ab". If the text got shorter, ecart is clamped to 0 and the cursor stays where it
    // was.
    const int ecart = int(boite->text().size() - gauche_acceptee[r].size());
    boite->setText(gauche_acceptee[r]);
    boite->setCursorPosition(std::max(0, curseur - std::max(0, ecart)));
    // After the key has been handled, not inside the box's own edit.
    QTimer::singleShot(0, this, [this, boite]() {
        QString tape;
        boite_message(
            this, etat.texte_caption(620), etat.texte_caption(330), Icone::Exclamation, Boutons::Ok, &tape);
        // What was typed on while the message came up was meant for the box: it goes there,
        // through the same checks as any key.
        if (tape.isEmpty() || !boite->isVisible() || !boite->isEnabled())
            return;
        boite->setFocus();
        for (QChar c : tape) {
            // Each character is sent as its own key press, so it reaches gauche_modifiee again and
            // can be refused again.
            QKeyEvent touche(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(boite, &touche);
        }
    });
}

void Editeur::montrer_aide(bool montree)
{
    support_aide->setVisible(montree);
    // The panel is raised above the boxes it covers.
    if (montree)
        support_aide->raise();
    // The rows under the panel can be neither seen nor reached with the keyboard.
    for (int r = 6; r < paires_max; ++r) {
        saisie_gauche[r]->setVisible(!montree);
        Etiqu_fleche[r]->setVisible(!montree);
        saisie_droite[r]->setVisible(!montree);
    }
}

void Editeur::ouvrir_menu_edition()
{
    // Cut and Copy are enabled when the title, the instruction or any row box has a selection.
    bool selection = Saisie_titre->hasSelectedText() || saisie_consigne->hasSelectedText();
    for (int r = 0; r < paires_max; ++r)
        selection = selection || saisie_gauche[r]->hasSelectedText() || saisie_droite[r]->hasSelectedText();
    btn_couper->setEnabled(selection);
    btn_copier->setEnabled(selection);
    const QClipboard* presse = QApplication::clipboard();
    // Paste needs an editable box with the focus and some text on the clipboard.
    btn_coller->setEnabled(boite_active() && presse && !presse->text().isEmpty());
}

void Editeur::couper()
{
    QWidget* w = boite_active();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->cut();
    else if (auto* z = qobject_cast<QPlainTextEdit*>(w))
        z->cut();
}

void Editeur::copier()
{
    // Unlike cutting, copying works from any focused box, read-only ones included, since it
    // changes nothing.
    QWidget* w = QApplication::focusWidget();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->copy();
    else if (auto* z = qobject_cast<QPlainTextEdit*>(w))
        z->copy();
}

void Editeur::coller()
{
    QWidget* w = boite_active();
    // In a row box, a clipboard text with tabs is spread over both columns and following rows. If
    // coller_colonnes declines, the box gets an ordinary paste.
    for (int r = 0; r < paires_max; ++r)
        if ((w == saisie_gauche[r] || w == saisie_droite[r]) && QApplication::clipboard()
            && coller_colonnes(r, QApplication::clipboard()->text()))
            return;
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->paste();
    else if (auto* z = qobject_cast<QPlainTextEdit*>(w))
        z->paste();
}

// The page operations work on stored pages: the page shown is stored first, so nothing typed
// on it is lost.
void Editeur::copier_page()
{
    ranger_page();
    page_copiee = tableau_pages.copier_page(page_courante);
}

void Editeur::couper_page()
{
    ranger_page();
    // The table is compared before and after, so cutting a page that changes nothing, such as an
    // empty one, does not mark the exercise as modified.
    const TableauPages avant = tableau_pages;
    page_copiee = tableau_pages.couper_page(page_courante);
    if (!(tableau_pages == avant))
        noter_modification();
    afficher_page();
}

void Editeur::coller_page()
{
    ranger_page();
    const TableauPages avant = tableau_pages;
    tableau_pages.coller_page(page_courante, page_copiee);
    if (!(tableau_pages == avant))
        noter_modification();
    afficher_page();
}

void Editeur::appliquer_police()
{
    // police is kept in 0 to 2, so the family comes from captions 377 to 379. An empty caption
    // falls back to Arial.
    QString famille = etat.texte_caption(377 + police);
    if (famille.isEmpty())
        famille = QStringLiteral("Arial");
    // Only the row boxes get this font; the title, instruction and help boxes keep theirs.
    const QFont f = echelle::police(famille, points_taille(taille), gras);
    for (int r = 0; r < paires_max; ++r) {
        saisie_gauche[r]->setFont(f);
        saisie_droite[r]->setFont(f);
    }
}

void Editeur::choisir_police(int i)
{
    // Clamping keeps btn_police indexable; for example, 5 becomes 2.
    police = std::clamp(i, 0, 2);
    btn_police[police]->setChecked(true);
    appliquer_police();
}

void Editeur::basculer_gras()
{
    gras = !gras;
    btn_gras->setChecked(gras);
    appliquer_police();
}

void Editeur::choisir_taille(int i)
{
    // Clamped to 0 to 2 for the same reason, since btn_taille is indexed with it.
    taille = std::clamp(i, 0, 2);
    btn_taille[taille]->setChecked(true);
    appliquer_police();
}

void Editeur::basculer_langue(int langue)
{
    // langue indexes these arrays unchecked, so it must be 0, 1 or 2.
    QAction* items[3] = { btn_allemand, btn_espagnol, btn_francais };
    const bool montree = items[langue]->isChecked();
    // The ranges give German letter 0, Spanish letters 1 to 7 and French letters 8 to 11. Each
    // letter and its frame follow the checked state of its language's item.
    static constexpr int premiere[3] = { 0, 1, 8 };
    static constexpr int derniere[3] = { 0, 7, 11 };
    for (int i = premiere[langue]; i <= derniere[langue]; ++i) {
        btn_car[i]->setVisible(montree);
        cadre_car[i]->setVisible(montree);
    }
}

void Editeur::caractere_special(int i)
{
    const QString car = btn_car[i]->text();
    QWidget* w = boite_active();
    // Chosen with the keys on the letter: it goes into the box they came from, and they go back.
    if (!w && btn_car[i]->hasFocus() && derniere_boite && derniere_boite->isVisible()
        && derniere_boite->isEnabled()) {
        derniere_boite->setFocus(Qt::OtherFocusReason);
        w = boite_active();
    }
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->insert(car);
    else if (auto* z = qobject_cast<QPlainTextEdit*>(w))
        z->insertPlainText(car);
}

bool Editeur::coller_colonnes(int r, const QString& texte)
{
    // Returns false without touching anything in view-only mode or when the text has no tab, so
    // coller falls back to an ordinary paste.
    if (vue_seule || !texte.contains(QLatin1Char('\t')))
        return false;
    ranger_page();
    int page = page_courante;
    // Filling starts at the row of the box pasted into, on the shown page.
    int rang = r + 1;
    int non_placees = 0;
    int refusees = 0;
    int remplacees = 0;
    int equivalents = 0;
    for (const QStringList& ligne : tableur::lignes(texte, QLatin1Char('\t'))) {
        // A block copied from a spreadsheet ends with a line break, not with an empty row.
        if (page > pages_max) {
            // Lines past the last page are counted as not placed only if they hold something other
            // than blanks.
            if (non_blanc(ligne.join(QString())))
                ++non_placees;
            continue;
        }
        // A tab inside a quoted cell is a space, as the boxes take it.
        QString gauche = ligne.value(0).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
        QString droite = ligne.value(1).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
        for (QString* t : { &gauche, &droite }) {
            // The adaptation counts replaced characters and equivalent ones separately, and both
            // counts are reported.
            typographie::Adaptation a = typographie::adapter(*t);
            remplacees += a.remplaces;
            equivalents += a.equivalents;
            *t = std::move(a.texte);
            for (QChar& c : *t)
                if (c.category() == QChar::Other_Control) {
                    // Any control character left after the adaptation becomes '?' and is counted
                    // as replaced.
                    c = QLatin1Char('?');
                    ++remplacees;
                }
        }
        if (gauche_refusee(gauche)) {
            // Such a left item would be read back as something else: its row is left as it was.
            ++refusees;
        } else {
            tableau_pages.fixer_ligne(page, rang,
                gauche.isEmpty() && droite.isEmpty() ? QString() : gauche + QLatin1Char('|') + droite);
        }
        // After the last row, filling goes on at row 1 of the next page. For example, three lines
        // pasted into the last row fill that row and then rows 1 and 2 of the next page.
        if (++rang > paires_max) {
            rang = 1;
            ++page;
        }
    }
    // Any tab-containing paste marks the exercise as modified and returns true, even if every row
    // was refused.
    noter_modification();
    afficher_page();
    QStringList textes;
    if (refusees > 0)
        textes << etat.texte_caption(620);
    if (non_placees > 0)
        textes << etat.texte_caption(655) + QLatin1Char(' ') + QString::number(non_placees);
    if (remplacees > 0)
        textes << etat.texte_caption(622) + QLatin1Char(' ') + QString::number(remplacees);
    if (equivalents > 0)
        textes << etat.texte_caption(911) + QLatin1Char(' ') + QString::number(equivalents);
    if (!textes.isEmpty())
        boite_message(this, textes.join(etat.fin_ligne + etat.fin_ligne), etat.texte_caption(330),
            Icone::Information, Boutons::Ok);
    return true;
}
