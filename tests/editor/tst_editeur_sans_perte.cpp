// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The editor never drops or spoils the teacher's work without a word: a pair it cannot write,
// a save-as name that would hide the file, a file that is no text, a key typed on after a refusal.
#include "editor/editeur.h"
#include "editor/enregistrer.h"
#include "platform/echelle.h"

#include "banc_editeur.h"
#include "modal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class tst_editeur_sans_perte : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void paire_non_relisible_nommee();
    void noms_sans_lettre_data();
    void noms_sans_lettre();
    void fichier_non_texte_data();
    void fichier_non_texte();
    void touche_apres_refus();
};

void tst_editeur_sans_perte::initTestCase()
{
    echelle::initialiser(QSize(800, 600));
}

// A line read with blanks before "@" is a pair; once its page has been shown and stored it would
// be read back as a marker. Save names it and writes nothing until it is changed.
void tst_editeur_sans_perte::paire_non_relisible_nommee()
{
    Banc b;
    const QByteArray avant = "T\r\na|b\r\n-----\r\n  @x|y\r\nchat|cat\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n";
    const QString chemin = b.exercice("ARO.ZUM", avant);
    auto e = b.ouvrir("1" + chemin);
    // A page never shown keeps its lines as read: they are written back as they were.
    QVERIFY(e->enregistrer());
    QCOMPARE(octets(chemin), avant);

    e->page_suivante();
    QCOMPARE(e->saisie_gauche[0]->text(), QStringLiteral("  @x"));
    e->page_precedente();
    const QString attendu = b.etat.texte_caption(636) + " " + b.etat.texte_caption(637) + " 2, "
        + b.etat.texte_caption(638) + " 1\r\n\r\n" + b.etat.texte_caption(620);
    bool ecrit = true;
    QStringList textes = boites_pendant([&]() { ecrit = e->enregistrer(); }, QMessageBox::Ok);
    QCOMPARE(textes, QStringList { attendu });
    QVERIFY(!ecrit);
    QCOMPARE(octets(chemin), avant);
    // The pair is put before the teacher's eyes.
    QCOMPARE(e->Etiqu_page->text(), QStringLiteral("2"));
    QTRY_COMPARE(e->focusWidget(), e->saisie_gauche[0]);
    // Save again without a change: the same answer, still nothing written.
    textes = boites_pendant([&]() { e->Btn_Enregistrer->trigger(); }, QMessageBox::Ok);
    QCOMPARE(textes, QStringList { attendu });
    QCOMPARE(octets(chemin), avant);

    e->saisie_gauche[0]->setText(QStringLiteral("x"));
    textes = boites_pendant([&]() { ecrit = e->enregistrer(); }, QMessageBox::Ok);
    QCOMPARE(textes, QStringList());
    QVERIFY(ecrit);
    QCOMPARE(
        octets(chemin), QByteArray("T\r\na|b\r\n-----\r\nx|y\r\nchat|cat\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n"));
}

void tst_editeur_sans_perte::noms_sans_lettre_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addRow("point") << ".";
    QTest::addRow("two points") << "..";
    QTest::addRow("point first") << ".ZUM";
    QTest::addRow("underscore") << "_";
}

// A save-as name needs a letter or a digit: "." and ".." would make the hidden files ".ZUM" and
// "..ZUM".
void tst_editeur_sans_perte::noms_sans_lettre()
{
    QFETCH(QString, nom);
    Banc b;
    auto e = b.ouvrir(QString());
    taper(e->Saisie_titre, "T");
    taper(e->saisie_gauche[0], "a");
    taper(e->saisie_droite[0], "b");
    const QString cible = b.etat.texte_retour;
    QStringList textes;
    bool reste_ouvert = false;
    quand_fenetre<enregistrer>([&](enregistrer* d) {
        d->saisie_nom->setText(nom);
        textes = boites_pendant([&]() { d->Btn_Ok->click(); }, QMessageBox::Ok);
        reste_ouvert = d->isVisible();
        d->reject();
    });
    e->ouvrir_menu_fichier();
    e->Btn_Enregistrersous->trigger();
    QTRY_VERIFY(!textes.isEmpty());
    QCOMPARE(textes, QStringList { b.etat.texte_caption(640) });
    QVERIFY(reste_ouvert);
    QCOMPARE(b.etat.texte_retour, cible);
    QCOMPARE(QDir(b.etat.chemin_exercices()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_editeur_sans_perte::fichier_non_texte_data()
{
    QTest::addColumn<bool>("importer");
    QTest::addColumn<QByteArray>("contenu");
    const QByteArray image("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
    const QByteArray controles("T\r\n\x01\x02\x03\x04\x05|\x06\x07\x08\x0b\x0e\r\n");
    QTest::addRow("import a picture") << true << image;
    QTest::addRow("open a picture") << false << image;
    QTest::addRow("import control characters") << true << controles;
}

// A picture or a word-processor file is refused with a message: nothing is read, and the
// editor keeps its new empty exercise, whose save target is never the refused file.
void tst_editeur_sans_perte::fichier_non_texte()
{
    QFETCH(bool, importer);
    QFETCH(QByteArray, contenu);
    Banc b;
    QTemporaryDir ailleurs;
    const QString chemin = ailleurs.filePath("photo.png");
    {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size());
    }
    auto e = b.ouvrir(QString());
    const QString nom_tire = b.etat.texte_retour;
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "0" + chemin; };
    const QStringList textes
        = boites_pendant([&]() { (importer ? e->btn_importer : e->btn_ouvrir)->trigger(); }, QMessageBox::Ok);
    QCOMPARE(textes, QStringList { b.etat.texte_caption(639) });
    QCOMPARE(e->Saisie_titre->text(), QString());
    QVERIFY(!e->tableau_pages.contient_paires());
    QCOMPARE(e->saisie_gauche[0]->text(), QString());
    QCOMPARE(b.etat.texte_retour, nom_tire);
    QVERIFY(!e->modifie());
    QCOMPARE(octets(chemin), contenu);
}

// The keys typed on while the refusal comes up go to the item they were typed for, once the
// message is answered.
void tst_editeur_sans_perte::touche_apres_refus()
{
    Banc b;
    auto e = b.ouvrir(QString());
    QLineEdit* gauche = e->saisie_gauche[0];
    QString message;
    quand_fenetre<QMessageBox>([&](QMessageBox* m) {
        message = m->text();
        QTest::keyClicks(m, "ch");
        QTest::keyClick(m, Qt::Key_Space);
        QTest::keyClicks(m, "a");
        QTest::keyClick(m, Qt::Key_Return);
    });
    taper(gauche, "@");
    QTRY_COMPARE(message, b.etat.texte_caption(620));
    QTRY_COMPARE(gauche->text(), QStringLiteral("ch a"));
    QVERIFY(!qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
    QVERIFY(e->modifie());
    // Refused again on the way in: the message comes back, the other keys still arrive.
    gauche->selectAll();
    QTest::keyClick(gauche, Qt::Key_Backspace);
    QCOMPARE(gauche->text(), QString());
    quand_fenetre<QMessageBox>([&](QMessageBox* m) {
        QTest::keyClicks(m, "x");
        m->button(QMessageBox::Ok)->click();
    });
    taper(gauche, "|");
    QTRY_COMPARE(gauche->text(), QStringLiteral("x"));
}

QTEST_MAIN(tst_editeur_sans_perte)
#include "tst_editeur_sans_perte.moc"
