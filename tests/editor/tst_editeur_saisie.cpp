// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The editor window while an exercise is typed: its pages, the items' font, the special keys,
// the arrows, the Edit menu and what a pasted text keeps.
#include "common/c_fic.h"
#include "editor/editeur.h"
#include "editor/saisies_editeur.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"

#include "banc_editeur.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class tst_editeur_saisie : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nouveau_a_l_ouverture();
    void saisie_et_pages();
    void boutons_de_page();
    void menu_fichier();
    void gauche_refusee();
    void pages_presse_papiers();
    void police_des_items();
    void titre_de_45_caracteres_data();
    void titre_de_45_caracteres();
    void touches_speciales();
    void fleches_et_aide();
    void menu_edition();
    void collage_filtre();
};

void tst_editeur_saisie::initTestCase()
{
    echelle::initialiser(QSize(800, 600));
}

void tst_editeur_saisie::nouveau_a_l_ouverture()
{
    Banc b;
    b.exercice("BABA.ZUM", deux_paires);
    auto e = b.ouvrir(QString());
    // The first free name: BABA is taken, so BABE.
    QCOMPARE(b.etat.texte_retour, b.etat.chemin_exercices() + "BABE.ZUM");
    QCOMPARE(e->windowTitle(), b.etat.texte_caption(330) + " : BABE.ZUM");
    QVERIFY(!fichier_existe(b.etat.texte_retour));
    QCOMPARE(e->Etiqu_page->text(), QStringLiteral("1"));
    QVERIFY(e->btn_police[0]->isChecked() && e->btn_gras->isChecked() && e->btn_taille[1]->isChecked());
    QVERIFY(!e->modifie());
    for (EtiquetteBouton* t : e->btn_car)
        QVERIFY(t->isHidden());
}

void tst_editeur_saisie::saisie_et_pages()
{
    Banc b;
    auto e = b.ouvrir(QString());
    taper(e->saisie_gauche[0], "  chat  ");
    taper(e->saisie_droite[0], "  cat ");
    taper(e->saisie_gauche[1], "seul");
    QTest::mouseClick(e->btn_pageSuivante, Qt::LeftButton);
    QCOMPARE(e->Etiqu_page->text(), QStringLiteral("2"));
    // The number is read as a sentence, said when the page changes, and every box says it.
    const QString page = b.etat.texte_caption(752).arg(2).arg(10);
    QCOMPARE(QAccessible::queryAccessibleInterface(e->Etiqu_page)->text(QAccessible::Name), page);
    QCOMPARE(static_cast<QLabel*>(clavier::ligne_annonces(e.get()))->text(), page);
    QCOMPARE(QAccessible::queryAccessibleInterface(e->saisie_droite[7])->text(QAccessible::Description), page);
    QVERIFY(e->btn_pagePrecedente->isEnabled());
    QCOMPARE(e->saisie_gauche[0]->text(), QString());
    QCOMPARE(e->tableau_pages.ligne(1, 1), QStringLiteral("chat  |cat"));
    QCOMPARE(e->tableau_pages.ligne(1, 2), QStringLiteral("seul|"));
    taper(e->saisie_gauche[11], "a");
    taper(e->saisie_droite[11], "b|c");
    QTest::mouseClick(e->btn_pagePrecedente, Qt::LeftButton);
    QCOMPARE(e->saisie_gauche[0]->text(), QStringLiteral("chat  "));
    QCOMPARE(e->saisie_droite[0]->text(), QStringLiteral("cat"));
    QCOMPARE(e->saisie_gauche[1]->text(), QStringLiteral("seul"));
    QTest::mouseClick(e->btn_pageSuivante, Qt::LeftButton);
    QCOMPARE(e->saisie_gauche[11]->text(), QStringLiteral("a"));
    QCOMPARE(e->saisie_droite[11]->text(), QStringLiteral("b|c"));
}

void tst_editeur_saisie::boutons_de_page()
{
    Banc b;
    auto e = b.ouvrir(QString());
    QVERIFY(!e->btn_pagePrecedente->isEnabled());
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(e->btn_pageSuivante, Qt::LeftButton);
    QCOMPARE(e->Etiqu_page->text(), QStringLiteral("10"));
    QVERIFY(!e->btn_pageSuivante->isEnabled());
    QVERIFY(e->btn_pagePrecedente->isEnabled());
    QVERIFY(!e->modifie());
}

void tst_editeur_saisie::menu_fichier()
{
    Banc b;
    auto e = b.ouvrir(QString());
    e->ouvrir_menu_fichier();
    QVERIFY(!e->Btn_Enregistrer->isEnabled() && !e->Btn_Enregistrersous->isEnabled());
    QVERIFY(e->btn_nouveau->isEnabled() && e->btn_ouvrir->isEnabled() && e->btn_quitter->isEnabled());
    // A pair on page 2 alone is work to save; opening the menu stores the page shown.
    e->page_suivante();
    taper(e->saisie_gauche[3], "a");
    taper(e->saisie_droite[3], "b");
    e->ouvrir_menu_fichier();
    QVERIFY(!e->Btn_Enregistrer->isEnabled());
    taper(e->Saisie_titre, " ");
    e->ouvrir_menu_fichier();
    QVERIFY(e->Btn_Enregistrer->isEnabled() && e->Btn_Enregistrersous->isEnabled());
    QCOMPARE(e->tableau_pages.ligne(2, 4), QStringLiteral("a|b"));
}

void tst_editeur_saisie::gauche_refusee()
{
    Banc b;
    auto e = b.ouvrir(QString());
    QStringList textes = boites_pendant(
        [&]() {
            taper(e->saisie_gauche[0], "@x");
            QTest::qWait(50);
        },
        QMessageBox::Ok);
    QCOMPARE(textes, QStringList { b.etat.texte_caption(620) });
    QCOMPARE(e->saisie_gauche[0]->text(), QStringLiteral("x"));
    textes = boites_pendant(
        [&]() {
            taper(e->saisie_gauche[1], "--a-");
            QTest::qWait(50);
        },
        QMessageBox::Ok);
    QCOMPARE(textes, QStringList());
    textes = boites_pendant(
        [&]() {
            e->saisie_gauche[1]->setCursorPosition(0);
            QTest::keyClicks(e->saisie_gauche[1], "-");
            QTest::qWait(50);
        },
        QMessageBox::Ok);
    QCOMPARE(textes.size(), 1);
    QCOMPARE(e->saisie_gauche[1]->text(), QStringLiteral("--a-"));
    // A bar in a left item would move the split of the pair when the file is read again.
    textes = boites_pendant(
        [&]() {
            taper(e->saisie_gauche[2], "a|b");
            QTest::qWait(50);
        },
        QMessageBox::Ok);
    QCOMPARE(textes.size(), 1);
    QCOMPARE(e->saisie_gauche[2]->text(), QStringLiteral("ab"));
    // A bar typed on the right side is a bar like any other.
    taper(e->saisie_droite[2], "|");
    QCOMPARE(e->saisie_droite[2]->text(), QStringLiteral("|"));
}

void tst_editeur_saisie::pages_presse_papiers()
{
    Banc b;
    auto e = b.ouvrir(QString());
    // Typed and never turned: copy page still takes it.
    taper(e->saisie_gauche[0], "un");
    taper(e->saisie_droite[0], "one");
    e->btn_copierPage->trigger();
    e->page_suivante();
    e->btn_collerPage->trigger();
    QCOMPARE(e->saisie_gauche[0]->text(), QStringLiteral("un"));
    QCOMPARE(e->tableau_pages.ligne(2, 1), QStringLiteral("un|one"));
    taper(e->saisie_gauche[1], "deux");
    taper(e->saisie_droite[1], "two");
    e->page_precedente();
    // Cut page 1: page 2 moves into its place, with the row typed there.
    e->btn_couperPage->trigger();
    QCOMPARE(e->Etiqu_page->text(), QStringLiteral("1"));
    QCOMPARE(e->saisie_gauche[1]->text(), QStringLiteral("deux"));
    QCOMPARE(e->tableau_pages.ligne(2, 1), QString());
    QCOMPARE(e->page_copiee.value(0), QStringLiteral("un|one"));
}

void tst_editeur_saisie::police_des_items()
{
    Banc b;
    auto e = b.ouvrir(QString());
    const QFont titre = e->Saisie_titre->font();
    e->btn_police[2]->trigger();
    e->btn_gras->trigger();
    e->btn_taille[2]->trigger();
    const QFont item = e->saisie_droite[5]->font();
    // The font the menu names, or the one installed in its place.
    QCOMPARE(item.family(), echelle::police(b.etat.texte_caption(379), 12).family());
    QVERIFY(!item.bold());
    QCOMPARE(item.pixelSize(), echelle::police("Arial", 12).pixelSize());
    QCOMPARE(e->Saisie_titre->font(), titre);
    QVERIFY(!e->btn_police[0]->isChecked() && e->btn_police[2]->isChecked());
    // New: bold on, font 0, size 1 again.
    boites_pendant([&]() { e->btn_nouveau->trigger(); }, QMessageBox::Yes);
    QVERIFY(e->btn_police[0]->isChecked() && e->btn_gras->isChecked() && e->btn_taille[1]->isChecked());
    QVERIFY(e->saisie_gauche[0]->font().bold());
}

void tst_editeur_saisie::titre_de_45_caracteres_data()
{
    QTest::addColumn<QSize>("ecran");
    for (const QSize& s : { QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768),
             QSize(1920, 1080), QSize(2560, 1440), QSize(3840, 2160) })
        QTest::addRow("%dx%d", s.width(), s.height()) << s;
}

// A title of 45 characters is seen whole in its box at every screen size: with the cursor at its
// end the box does not scroll (its first character stays where it was with the cursor at 0).
void tst_editeur_saisie::titre_de_45_caracteres()
{
    QFETCH(QSize, ecran);
    echelle::initialiser(ecran);
    Banc b;
    auto e = b.ouvrir(QString());
    QLineEdit* titre = e->Saisie_titre;
    titre->setText(QString::fromUtf8("Les participes passés des verbes du groupe 1A"));
    QCOMPARE(titre->text().size(), 45);
    titre->setFocus();
    const auto curseur = [titre](int position) {
        titre->setCursorPosition(position);
        return titre->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int debut = curseur(0);
    const int fin = curseur(45);
    QCOMPARE(fin - debut, titre->fontMetrics().horizontalAdvance(titre->text()));
    QVERIFY(fin < titre->contentsRect().right());
    QCOMPARE(curseur(0), debut);
    // Not smaller than needed: the box's own size, or one pixel more would not fit.
    const QFont dessin = echelle::police("Courier New", 9.75, true);
    QFont plus = titre->font();
    plus.setPixelSize(plus.pixelSize() + 1);
    QVERIFY(titre->font().pixelSize() == dessin.pixelSize()
        || fin + QFontMetrics(plus).horizontalAdvance(titre->text()) - (fin - debut)
            >= titre->contentsRect().right() - 2);
    echelle::initialiser(QSize(800, 600));
}

void tst_editeur_saisie::touches_speciales()
{
    Banc b;
    auto e = b.ouvrir(QString());
    e->btn_espagnol->trigger();
    for (int i = 0; i < 12; ++i)
        QCOMPARE(e->btn_car[i]->isVisible(), i >= 1 && i <= 7);
    e->btn_francais->trigger();
    QVERIFY(e->btn_car[9]->isVisible());
    taper(e->saisie_gauche[0], "c");
    QTest::mouseClick(e->btn_car[9], Qt::LeftButton);
    QTest::keyClicks(e->saisie_gauche[0], "ur");
    QCOMPARE(e->saisie_gauche[0]->text(), QString::fromUtf8("cœur"));
    QVERIFY(e->saisie_gauche[0]->hasFocus());
    QVERIFY(e->modifie());
    // A second click on the Spanish item hides its keys again.
    e->btn_espagnol->trigger();
    for (int i = 1; i <= 7; ++i)
        QVERIFY(!e->btn_car[i]->isVisible());
    // With the focus on a button, a key writes nowhere: every box keeps its text.
    e->btn_pageSuivante->setFocus();
    QTest::mouseClick(e->btn_car[8], Qt::LeftButton);
    QCOMPARE(e->saisie_gauche[0]->text(), QString::fromUtf8("cœur"));
    for (int r = 0; r < 12; ++r) {
        if (r > 0)
            QCOMPARE(e->saisie_gauche[r]->text(), QString());
        QCOMPARE(e->saisie_droite[r]->text(), QString());
    }
    QCOMPARE(e->Saisie_titre->text(), QString());

    // By the keys alone: Tab from the help box's check box to the first letter shown, Right to
    // the next; Space writes it into the box the keys came from, and they go back there.
    QApplication::setActiveWindow(e.get());
    QVERIFY(QTest::qWaitForWindowActive(e.get()));
    e->saisie_droite[3]->setFocus();
    taper(e->saisie_droite[3], "s");
    e->Coche_aide->setFocus();
    QTest::keyClick(e->Coche_aide, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), e->btn_car[8]);
    QTest::keyClick(e->btn_car[8], Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), e->btn_car[9]);
    QTest::keyClick(e->btn_car[9], Qt::Key_Space);
    QCOMPARE(e->saisie_droite[3]->text(), QString::fromUtf8("sœ"));
    QCOMPARE(QApplication::focusWidget(), e->saisie_droite[3]);
    // Each letter is read by its name in words.
    const QStringList noms = b.etat.texte_caption(750).split(';');
    QCOMPARE(noms.size(), 12);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(QAccessible::queryAccessibleInterface(e->btn_car[i])->text(QAccessible::Name), noms[i]);
}

void tst_editeur_saisie::fleches_et_aide()
{
    Banc b;
    auto e = b.ouvrir(QString());
    e->Saisie_titre->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(e->saisie_consigne->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(e->saisie_gauche[0]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(e->saisie_droite[0]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(e->saisie_gauche[0]->hasFocus());

    // The help panel hides rows 7 to 12; Down from row 6 goes into the help box and out again.
    QTest::mouseClick(e->Coche_aide, Qt::LeftButton);
    QVERIFY(e->support_aide->isVisible());
    QVERIFY(!e->saisie_gauche[6]->isVisible());
    e->saisie_droite[5]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(e->saisie_aide->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(e->Coche_aide->hasFocus());
    QTest::mouseClick(e->Coche_aide, Qt::LeftButton);
    QVERIFY(!e->support_aide->isVisible());
    QVERIFY(e->saisie_gauche[11]->isVisible());
}

void tst_editeur_saisie::menu_edition()
{
    Banc b;
    auto e = b.ouvrir(QString());
    e->Coche_aide->click();
    taper(e->saisie_aide, "aide");
    e->saisie_aide->selectAll();
    e->ouvrir_menu_edition();
    QVERIFY(!e->btn_couper->isEnabled());
    QVERIFY(!e->btn_copier->isEnabled());

    taper(e->Saisie_titre, "bonjour");
    e->Saisie_titre->setSelection(0, 3);
    e->ouvrir_menu_edition();
    QVERIFY(e->btn_couper->isEnabled());
    e->btn_couper->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("bon"));
    QCOMPARE(e->Saisie_titre->text(), QStringLiteral("jour"));
    e->saisie_droite[3]->setFocus();
    e->ouvrir_menu_edition();
    QVERIFY(e->btn_coller->isEnabled());
    e->btn_coller->trigger();
    QCOMPARE(e->saisie_droite[3]->text(), QStringLiteral("bon"));
    e->btn_pageSuivante->setFocus();
    e->ouvrir_menu_edition();
    QVERIFY(!e->btn_coller->isEnabled());
}

void tst_editeur_saisie::collage_filtre()
{
    Banc b;
    auto e = b.ouvrir(QString());
    QApplication::clipboard()->setText(QString::fromUtf8("deux\r\nlignes \u03b1\u20ac"));
    e->saisie_gauche[0]->setFocus();
    e->btn_coller->trigger();
    QCOMPARE(e->saisie_gauche[0]->text(), QString::fromUtf8("deux  lignes \u20ac"));
    e->Coche_aide->click();
    e->saisie_aide->setFocus();
    e->btn_coller->trigger();
    QCOMPARE(e->saisie_aide->toPlainText(), QString::fromUtf8("deux\nlignes \u20ac"));
}

QTEST_MAIN(tst_editeur_saisie)
#include "tst_editeur_saisie.moc"
