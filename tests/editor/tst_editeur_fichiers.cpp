// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The editor window and its files: the question before work is dropped, saving, Save as,
// read-only files, opening and importing.
#include "editor/editeur.h"
#include "editor/enregistrer.h"
#include "editor/saisies_editeur.h"
#include "exercise/fichier_exercice.h"
#include "platform/clavier.h"
#include "platform/cp1252.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"

#include "banc_editeur.h"
#include "modal.h"
#include "droits_root.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

class tst_editeur_fichiers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void question_data();
    void question();
    void echap_sans_changement();
    void enregistrer_puis_relire();
    void enregistrer_lecture_seule();
    void enregistrer_echec();
    void enregistrer_sous();
    void filtre_touches_nom();
    void entree_dans_enregistrer_sous_data();
    void entree_dans_enregistrer_sous();
    void modification_en_lecture_seule_redirigee();
    void vue_seule();
    void importer_dos();
    void ouvrir_utf8_et_retour();
    void fichier_trop_long();
    void fichier_non_lu_entier_jamais_remplace_data();
    void fichier_non_lu_entier_jamais_remplace();
    void remplacement_demande_avant_enregistrer();
};

void tst_editeur_fichiers::initTestCase()
{
    // Gives echelle a fixed 800×600 screen once, before any window is built.
    echelle::initialiser(QSize(800, 600));
}

// What is changed before a command, and whether the command must first ask.
void tst_editeur_fichiers::question_data()
{
    QTest::addColumn<QString>("changement");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<bool>("question");
    // 11 changes times 5 commands make 55 rows. Only "rien" and "tourner les pages" must ask
    // nothing. Turning pages, copying a page and choosing font 0, which the opened file already
    // has (@P0), are not changes.
    const QStringList changements { "rien", "titre", "consigne", "aide", "paire page 1", "paire page 3",
        "police", "gras", "taille", "coller page", "tourner les pages" };
    const QStringList commandes { "nouveau", "ouvrir", "importer", "quitter", "echap" };
    for (const QString& c : changements)
        for (const QString& k : commandes)
            QTest::addRow("%s, %s", qPrintable(c), qPrintable(k))
                << c << k << (c != "rien" && c != "tourner les pages");
}

void tst_editeur_fichiers::question()
{
    QFETCH(QString, changement);
    QFETCH(QString, commande);
    QFETCH(bool, question);
    Banc b;
    const QString chemin = b.exercice("ANIMAUX.ZUM", deux_paires);
    // The "1" prefix opens the file for editing; vue_seule uses "0" for viewing only.
    auto e = b.ouvrir("1" + chemin);
    bool dialogue = false;
    // Stands in for the file dialog. It records that the dialog was reached and clears
    // fichier_import, as when the teacher abandons it.
    e->montrer_ouvre = [&]() {
        dialogue = true;
        b.etat.fichier_import.clear();
    };

    if (changement == "titre")
        taper(e->Saisie_titre, "x");
    else if (changement == "consigne")
        taper(e->saisie_consigne, "x");
    else if (changement == "aide") {
        e->Coche_aide->click();
        taper(e->saisie_aide, "x");
    } else if (changement == "paire page 1")
        taper(e->saisie_droite[0], "s");
    else if (changement == "paire page 3") {
        // Two turns reach page 3. Item 4 is filled there, then the editor goes back to page 2, so
        // the change sits on a page that is not shown.
        e->page_suivante();
        e->page_suivante();
        taper(e->saisie_gauche[4], "a");
        taper(e->saisie_droite[4], "b");
        e->page_precedente();
    } else if (changement == "police")
        e->btn_police[2]->trigger();
    else if (changement == "gras")
        e->btn_gras->trigger();
    else if (changement == "taille")
        e->btn_taille[0]->trigger();
    else if (changement == "coller page")
        e->btn_collerPage->trigger();
    else if (changement == "tourner les pages") {
        e->page_suivante();
        e->page_precedente();
        e->btn_copierPage->trigger();
        e->btn_police[0]->trigger();
    }

    // Taken before the command, to check that a refused command leaves the title as it was.
    const QString titre_avant = e->Saisie_titre->text();
    // boites_pendant answers No by default, so a question must stop the command.
    const QStringList textes = boites_pendant([&]() {
        if (commande == "nouveau")
            e->btn_nouveau->trigger();
        else if (commande == "ouvrir")
            e->btn_ouvrir->trigger();
        else if (commande == "importer")
            e->btn_importer->trigger();
        else if (commande == "quitter")
            e->btn_quitter->trigger();
        else
            QTest::keyClick(e.get(), Qt::Key_Escape);
    });
    // One box with caption 341 when something changed, and no box at all otherwise.
    QCOMPARE(textes, question ? QStringList { b.etat.texte_caption(341) } : QStringList());
    // Answered No, the command did nothing; without a question it went on.
    if (question) {
        QVERIFY(e->isVisible());
        QCOMPARE(e->Saisie_titre->text(), titre_avant);
        // Answering No keeps the work marked unsaved.
        QVERIFY(e->modifie());
        QVERIFY(!dialogue);
    } else if (commande == "quitter" || commande == "echap") {
        QVERIFY(!e->isVisible());
    } else {
        // The dialog abandoned, Open and Import leave the exercise shown as it was.
        QCOMPARE(e->Saisie_titre->text(), commande == "nouveau" ? QString() : titre_avant);
        QCOMPARE(dialogue, commande != "nouveau");
    }
}

void tst_editeur_fichiers::echap_sans_changement()
{
    Banc b;
    // An empty request opens a new exercise. ouvrir sets texte_retour to the name drawn for it,
    // BABA.ZUM here, since zero() always draws the first free name.
    auto e = b.ouvrir(QString());
    taper(e->saisie_gauche[0], "a");
    // Yes: the work is dropped and the window closes; nothing is written.
    const QStringList textes
        = boites_pendant([&]() { QTest::keyClick(e.get(), Qt::Key_Escape); }, QMessageBox::Yes);
    QCOMPARE(textes.size(), 1);
    QVERIFY(!e->isVisible());
    // Escape closes the window as a rejected dialog.
    QCOMPARE(e->result(), int(QDialog::Rejected));
    // The drawn name is never written when the work is dropped.
    QVERIFY(QDir(b.etat.chemin_exercices()).isEmpty());
}

void tst_editeur_fichiers::enregistrer_puis_relire()
{
    Banc b;
    auto e = b.ouvrir(QString());
    const QString cible = b.etat.texte_retour;
    // Leading and trailing spaces are trimmed on save, so the file starts with "Les fruits".
    taper(e->Saisie_titre, "  Les fruits ");
    taper(e->saisie_consigne, "Relie");
    taper(e->saisie_gauche[0], "pomme");
    taper(e->saisie_droite[0], "apple");
    e->page_suivante();
    // Typed in the third row of page 2, yet the file has "poire" as page 2's first pair and the
    // reload shows it in saisie_gauche[0]. Empty rows are not kept.
    taper(e->saisie_gauche[2], "poire");
    taper(e->saisie_droite[2], "pear");
    e->Coche_aide->click();
    taper(e->saisie_aide, "un");
    // Two Returns leave an empty middle line. Each help line is written as its own @A line, the
    // empty one as a bare @A.
    QTest::keyClick(e->saisie_aide, Qt::Key_Return);
    QTest::keyClick(e->saisie_aide, Qt::Key_Return);
    QTest::keyClicks(e->saisie_aide, "trois");
    // A new exercise starts bold, so this toggle writes @G0. Size 2 gives @T2 and font 1 gives
    // @P1.
    e->btn_gras->trigger();
    e->btn_taille[2]->trigger();
    e->btn_police[1]->trigger();
    // Through the menu, as the teacher does: opening it stores the page shown.
    QStringList textes = boites_pendant([&]() { choisir(*e, e->Menu_Fichier, e->Btn_Enregistrer); });
    QCOMPARE(textes, QStringList());
    QVERIFY(!e->modifie());
    // Order in the file: title, page 1's pair, separator, page 2's pair, separator, help lines,
    // the @C instruction, then font, weight and size.
    QCOMPARE(octets(cible),
        QByteArray("Les fruits\r\npomme|apple\r\n-----\r\npoire|pear\r\n-----\r\n@Aun\r\n@A\r\n@Atrois\r\n"
                   "@CRelie\r\n@P1\r\n@G0\r\n@T2\r\n"));
    // Nothing changed since: leaving asks nothing.
    textes = boites_pendant([&]() { e->btn_quitter->trigger(); });
    QCOMPARE(textes, QStringList());
    QVERIFY(!e->isVisible());

    // Opened again for editing, it shows what was typed.
    auto f = b.ouvrir("1" + cible);
    QCOMPARE(f->Saisie_titre->text(), QStringLiteral("Les fruits"));
    QCOMPARE(f->saisie_aide->toPlainText(), QStringLiteral("un\n\ntrois"));
    QVERIFY(f->btn_police[1]->isChecked() && !f->btn_gras->isChecked() && f->btn_taille[2]->isChecked());
    // The stored font, size and weight reach the item boxes; the largest size differs from the first.
    const QFont attendue = echelle::police(b.etat.texte_caption(378), points_taille(2), false);
    QCOMPARE(f->saisie_gauche[0]->font().family(), attendue.family());
    QCOMPARE(f->saisie_gauche[0]->font().pixelSize(), attendue.pixelSize());
    // Index 11 is the last of a page's twelve boxes, as fichier_trop_long shows with g12.
    QCOMPARE(f->saisie_droite[11]->font().pixelSize(), attendue.pixelSize());
    // Without this, an unchanged size would pass the comparisons above.
    QVERIFY(attendue.pixelSize() != echelle::police(attendue.family(), points_taille(0)).pixelSize());
    QVERIFY(!f->saisie_gauche[0]->font().bold());
    f->page_suivante();
    QCOMPARE(f->saisie_gauche[0]->text(), QStringLiteral("poire"));
    QVERIFY(!f->modifie());
}

void tst_editeur_fichiers::enregistrer_lecture_seule()
{
    // Root ignores file permissions, so the read-only setup would not hold.
    PASSER_SI_ROOT();
    Banc b;
    QTemporaryDir ailleurs;
    const QString chemin = ailleurs.filePath("PROTEGE.ZUM");
    {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(deux_paires);
    }
    // Read-only to owner and group, and outside the exercise folder.
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    auto e = b.ouvrir(QString());
    const QString nom_tire = b.etat.texte_retour;
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "0" + chemin; };
    e->btn_ouvrir->trigger();
    // Save makes a new exercise, as after Import.
    QCOMPARE(b.etat.texte_retour, nom_tire);
    // The character goes before "cat", giving "scat" in the drawn file.
    taper(e->saisie_droite[0], "s");
    e->ouvrir_menu_fichier();
    const QStringList textes = boites_pendant([&]() { e->Btn_Enregistrer->trigger(); });
    QCOMPARE(textes, QStringList());
    // The protected file keeps its bytes, and the edit lands in the drawn file.
    QCOMPARE(octets(chemin), deux_paires);
    QVERIFY(octets(nom_tire).startsWith("Animaux\r\nchat|scat\r\n"));
    QVERIFY(!e->modifie());
}

void tst_editeur_fichiers::enregistrer_echec()
{
    Banc b;
    auto e = b.ouvrir(QString());
    taper(e->Saisie_titre, "T");
    taper(e->saisie_gauche[0], "a");
    taper(e->saisie_droite[0], "b");
    // The exercise folder has gone: the teacher is told, the work stays.
    QDir(b.etat.chemin_exercices()).removeRecursively();
    e->ouvrir_menu_fichier();
    QVERIFY(e->Btn_Enregistrer->isEnabled());
    const QStringList textes = boites_pendant([&]() { e->Btn_Enregistrer->trigger(); });
    QCOMPARE(textes.size(), 1);
    // The message must start with caption 623; what follows it is not checked.
    QVERIFY(textes[0].startsWith(b.etat.texte_caption(623)));
    QVERIFY(e->modifie());
    QCOMPARE(e->saisie_gauche[0]->text(), QStringLiteral("a"));
}

void tst_editeur_fichiers::enregistrer_sous()
{
    Banc b;
    const QString existant = b.exercice("VIEUX.ZUM", deux_paires);
    auto e = b.ouvrir(QString());
    const QString nom_tire = b.etat.texte_retour;
    taper(e->Saisie_titre, "T");
    taper(e->saisie_gauche[0], "a");
    taper(e->saisie_droite[0], "b");
    e->ouvrir_menu_fichier();

    // Cancelled: the save target is kept.
    quand_fenetre<enregistrer>([](enregistrer* d) {
        // The box proposes the drawn name. The list holds only VIEUX.ZUM, because the drawn file
        // was never written.
        QCOMPARE(d->saisie_nom->text(), QStringLiteral("BABA.ZUM"));
        QCOMPARE(d->liste_fichiers->count(), 1);
        d->btn_annuler->click();
    });
    e->Btn_Enregistrersous->trigger();
    QCOMPARE(b.etat.texte_retour, nom_tire);

    // A name without extension gets the exercises' one; Ctrl+A selects the drawn name, which
    // the typing then replaces.
    quand_fenetre<enregistrer>([](enregistrer* d) {
        QTest::keyClick(d->saisie_nom, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(d->saisie_nom->selectedText(), QStringLiteral("BABA.ZUM"));
        // "fruits" becomes FRUITS.ZUM: upper-cased, with the exercises' extension added.
        QTest::keyClicks(d->saisie_nom, "fruits");
        d->Btn_Ok->click();
    });
    e->Btn_Enregistrersous->trigger();
    const QString fruits = b.etat.chemin_exercices() + "FRUITS.ZUM";
    QCOMPARE(b.etat.texte_retour, fruits);
    QVERIFY(octets(fruits).startsWith("T\r\na|b\r\n"));
    // The title says the exercise's file, not its whole path.
    QCOMPARE(e->windowTitle(), b.etat.texte_caption(330) + " : FRUITS.ZUM");

    // An existing file: the replace question, answered No, keeps the file and the target.
    quand_fenetre<enregistrer>([](enregistrer* d) {
        // The list now also holds FRUITS.ZUM. Row 1 is VIEUX.ZUM, and clicking it fills the name
        // box.
        d->liste_fichiers->setCurrentRow(1);
        QTest::mouseClick(d->liste_fichiers->viewport(), Qt::LeftButton, {},
            d->liste_fichiers->visualItemRect(d->liste_fichiers->item(1)).center());
        QCOMPARE(d->saisie_nom->text(), QStringLiteral("VIEUX.ZUM"));
        d->Btn_Ok->click();
    });
    const QStringList textes = boites_pendant([&]() { e->Btn_Enregistrersous->trigger(); });
    // The question gives the full path, a space, then caption 342.
    QCOMPARE(textes, QStringList { existant + " " + b.etat.texte_caption(342) });
    QCOMPARE(octets(existant), deux_paires);
    QCOMPARE(b.etat.texte_retour, fruits);

    // An empty name is refused with a message and the box stays.
    bool refuse = false;
    quand_fenetre<enregistrer>([&](enregistrer* d) {
        d->saisie_nom->clear();
        // The box checks the empty name itself. The message appears while the box stays shown, and
        // reject() then closes it from inside the handler.
        const QStringList t = boites_pendant([&]() { d->Btn_Ok->click(); });
        refuse = t == QStringList { b.etat.texte_caption(343) } && d->isVisible();
        d->reject();
    });
    e->Btn_Enregistrersous->trigger();
    QVERIFY(refuse);
    QCOMPARE(b.etat.texte_retour, fruits);
}

void tst_editeur_fichiers::filtre_touches_nom()
{
    Banc b;
    b.etat.texte_retour = b.etat.chemin_exercices() + "abc.zum";
    enregistrer d(b.etat);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Given "abc.zum", the name box shows the name upper-cased.
    QCOMPARE(d.saisie_nom->text(), QStringLiteral("ABC.ZUM"));
    d.saisie_nom->clear();
    // The space and the hyphen are refused and the letters upper-cased, so "a b-c_1.z" gives
    // "ABC_1.Z".
    QTest::keyClicks(d.saisie_nom, "a b-c_1.z");
    QCOMPARE(d.saisie_nom->text(), QStringLiteral("ABC_1.Z"));
    QTest::keyClick(d.saisie_nom, Qt::Key_Backspace);
    QCOMPARE(d.saisie_nom->text(), QStringLiteral("ABC_1."));
    QTest::keyClicks(d.saisie_nom, "12345678");
    // The name stops at 12 characters: "ABC_1." is 6, so only six of the eight digits fit.
    QCOMPARE(d.saisie_nom->text().size(), 12);
    QTest::keyClick(d.saisie_nom, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    // Escape leaves texte_retour empty here. Through the editor, in enregistrer_sous, a cancel
    // keeps the previous target instead.
    QCOMPARE(b.etat.texte_retour, QString());
}

void tst_editeur_fichiers::entree_dans_enregistrer_sous_data()
{
    QTest::addColumn<bool>("sur_annuler");
    QTest::addRow("in the name box: saved under the name typed") << false;
    QTest::addRow("on Cancel: cancelled") << true;
}

// Return answers the save-as box with the keyboard alone, as its buttons do.
void tst_editeur_fichiers::entree_dans_enregistrer_sous()
{
    QFETCH(bool, sur_annuler);
    Banc b;
    auto e = b.ouvrir(QString());
    const QString nom_tire = b.etat.texte_retour;
    taper(e->Saisie_titre, "T");
    taper(e->saisie_gauche[0], "a");
    taper(e->saisie_droite[0], "b");
    bool vue = false;
    quand_fenetre<enregistrer>([&vue, sur_annuler](enregistrer* d) {
        vue = true;
        // The name box must have the focus when the box opens, so that typing goes straight to it.
        QCOMPARE(d->focusWidget(), d->saisie_nom);
        d->saisie_nom->selectAll();
        QTest::keyClicks(d->saisie_nom, "legumes");
        if (sur_annuler) {
            // Two Tabs go from the name box to the file list, then to Cancel.
            QTest::keyClick(d->saisie_nom, Qt::Key_Tab);
            QTest::keyClick(d->liste_fichiers, Qt::Key_Tab);
            QCOMPARE(d->focusWidget(), d->btn_annuler);
        }
        // Return on whichever widget holds the focus must close the box.
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        if (d->isVisible()) {
            d->reject(); // not answered: closed here, so that the test goes on and fails
            vue = false;
        }
    });
    e->Btn_Enregistrersous->trigger();
    QVERIFY(vue);
    const QString legumes = b.etat.chemin_exercices() + "LEGUMES.ZUM";
    if (sur_annuler) {
        QCOMPARE(b.etat.texte_retour, nom_tire);
        // The cancel must write no file.
        QVERIFY(!QFileInfo::exists(legumes));
    } else {
        QCOMPARE(b.etat.texte_retour, legumes);
        QVERIFY(octets(legumes).startsWith("T\r\na|b\r\n"));
        QVERIFY(!e->modifie());
        // And a screen reader hears it.
        QCOMPARE(static_cast<QLabel*>(clavier::ligne_annonces(e.get()))->text(),
            b.etat.texte_caption(753).arg("LEGUMES.ZUM"));
    }
}

void tst_editeur_fichiers::modification_en_lecture_seule_redirigee()
{
    PASSER_SI_ROOT();
    Banc b;
    QTemporaryDir ailleurs;
    const QString chemin = ailleurs.filePath("ANIMAUX.ZUM");
    {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(deux_paires);
    }
    // Read-only for its owner, outside the exercise folder.
    QFile::setPermissions(chemin, QFileDevice::ReadOwner);
    auto e = b.ouvrir("1" + chemin);
    // A file this account cannot write gets, as target, the same name in the exercise folder.
    QCOMPARE(b.etat.texte_retour, b.etat.chemin_exercices() + "ANIMAUX.ZUM");
    QCOMPARE(e->saisie_gauche[1]->text(), QStringLiteral("chien"));
    QVERIFY(e->enregistrer());
    // Saving with no edit writes bytes equal to deux_paires: an unchanged exercise is rewritten
    // exactly.
    QCOMPARE(octets(b.etat.chemin_exercices() + "ANIMAUX.ZUM"), deux_paires);
}

void tst_editeur_fichiers::vue_seule()
{
    Banc b;
    const QString chemin = b.exercice("ANIMAUX.ZUM", deux_paires);
    // The "0" prefix opens the file for viewing only.
    auto e = b.ouvrir("0" + chemin);
    QVERIFY(e->lecture_seule());
    QCOMPARE(e->windowTitle(), b.etat.texte_caption(332) + " : ANIMAUX.ZUM");
    QCOMPARE(e->Etiqu_explic->text(), "\n" + b.etat.texte_caption(872));
    QVERIFY(!e->M_Edition->menuAction()->isVisible());
    QVERIFY(!e->M_Police->menuAction()->isVisible());
    QVERIFY(!e->Btn_Enregistrer->isVisible());
    QVERIFY(e->btn_quitter->isVisible());
    QVERIFY(!e->Saisie_titre->isEnabled());
    QVERIFY(!e->saisie_gauche[0]->isEnabled());
    QVERIFY(!e->saisie_aide->isEnabled());
    // Keys sent to a disabled box change nothing.
    QTest::keyClicks(e->saisie_gauche[0], "zzz");
    QCOMPARE(e->saisie_gauche[0]->text(), QStringLiteral("chat"));
    // Pages still turn; Quit asks nothing and writes nothing.
    QTest::mouseClick(e->btn_pageSuivante, Qt::LeftButton);
    QCOMPARE(e->Etiqu_page->text(), QStringLiteral("2"));
    const QStringList textes = boites_pendant([&]() { choisir(*e, e->Menu_Fichier, e->btn_quitter); });
    QCOMPARE(textes, QStringList());
    QVERIFY(!e->isVisible());
    QCOMPARE(octets(chemin), deux_paires);
}

void tst_editeur_fichiers::importer_dos()
{
    Banc b;
    QTemporaryDir ailleurs;
    const QString dos = ailleurs.filePath("ANIMAUX.TXT");
    const QByteArray brut = "B\x88tes\r\nch\x8avre\\goat\r\nl'\x82l\x82phant/elephant\r\n";
    {
        QFile f(dos);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(brut);
    }
    auto e = b.ouvrir(QString());
    const QString nom_tire = b.etat.texte_retour;
    // Starts as "?" and must not end as "1", the request Open gives the dialog (see
    // ouvrir_utf8_et_retour).
    QString entree = "?";
    e->montrer_ouvre = [&]() {
        entree = b.etat.fichier_import;
        b.etat.fichier_import = "1" + dos;
    };
    e->btn_importer->trigger();
    QVERIFY(entree != "1");
    QCOMPARE(e->Saisie_titre->text(), QString::fromUtf8("Bêtes"));
    QCOMPARE(e->saisie_gauche[0]->text(), QString::fromUtf8("chèvre"));
    QCOMPARE(e->saisie_droite[1]->text(), QStringLiteral("elephant"));
    // Import keeps the drawn target: it makes a new exercise, never a file to overwrite.
    QCOMPARE(b.etat.texte_retour, nom_tire);
    // The window names the new exercise's file, and a screen reader is told it.
    const QString nouveau = QFileInfo(nom_tire).fileName();
    QCOMPARE(e->windowTitle(), b.etat.texte_caption(330) + " : " + nouveau);
    QCOMPARE(static_cast<QLabel*>(clavier::ligne_annonces(e.get()))->text(), b.etat.texte_caption(754).arg(nouveau));
    // What was imported exists only in the editor until it is saved.
    QVERIFY(e->modifie());
    QVERIFY(e->enregistrer());
    // Saved in Windows-1252, with bars and the new exercise's default settings. The imported file
    // keeps its bytes.
    QCOMPARE(octets(nom_tire),
        cp1252::encoder(QString::fromUtf8(
            "Bêtes\r\nchèvre|goat\r\nl'éléphant|elephant\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n")));
    QCOMPARE(octets(dos), brut);
}

void tst_editeur_fichiers::ouvrir_utf8_et_retour()
{
    Banc b;
    QTemporaryDir ailleurs;
    const QString texte = ailleurs.filePath("liste.txt");
    {
        QFile f(texte);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("F\xc3\xaates\r\nNo\xc3\xabl|Christmas\r\n");
    }
    auto e = b.ouvrir(QString());
    QString entree;
    e->montrer_ouvre = [&]() {
        entree = b.etat.fichier_import;
        b.etat.fichier_import = "0" + texte;
    };
    e->btn_ouvrir->trigger();
    // Open gives the dialog the request "1".
    QCOMPARE(entree, QStringLiteral("1"));
    QCOMPARE(e->Saisie_titre->text(), QString::fromUtf8("Fêtes"));
    QCOMPARE(e->saisie_gauche[0]->text(), QString::fromUtf8("Noël"));
    // Converted from UTF-8: the file is left as it is and Save makes a new exercise.
    const QString nom_tire = b.etat.texte_retour;
    // The target is a drawn name in the exercise folder, not the UTF-8 file.
    QVERIFY(nom_tire.startsWith(b.etat.chemin_exercices()));
    QVERIFY(e->modifie());
    QVERIFY(e->enregistrer());
    // Written in Windows-1252, ê and ë become single bytes.
    QVERIFY(octets(nom_tire).startsWith("F\xeates\r\nNo\xebl|Christmas\r\n"));
    QCOMPARE(octets(texte), QByteArray("F\xc3\xaates\r\nNo\xc3\xabl|Christmas\r\n"));

    // Abandoned: the editor stays as it was, exercise and name.
    taper(e->saisie_gauche[1], "x");
    const QString cible = b.etat.texte_retour;
    e->montrer_ouvre = [&]() { b.etat.fichier_import.clear(); };
    // Yes drops the work, then the abandoned dialog brings no file. Nothing changes: texts, target
    // and the unsaved mark stay.
    QCOMPARE(boites_pendant([&]() { e->btn_ouvrir->trigger(); }, QMessageBox::Yes),
        QStringList { b.etat.texte_caption(341) });
    QCOMPARE(e->Saisie_titre->text(), QString::fromUtf8("Fêtes"));
    QCOMPARE(e->saisie_gauche[1]->text(), QStringLiteral("x"));
    QCOMPARE(b.etat.texte_retour, cible);
    QVERIFY(e->modifie());
}

void tst_editeur_fichiers::fichier_trop_long()
{
    Banc b;
    QByteArray contenu = "T\r\n";
    // Fifteen pairs on one page, which has twelve boxes; g12 lands in the last one. The message
    // ends with 3, which is 15 − 12.
    for (int i = 1; i <= 15; ++i)
        contenu += "g" + QByteArray::number(i) + "|d\r\n";
    const QString chemin = b.exercice("LONG.ZUM", contenu);
    QStringList textes;
    std::unique_ptr<Editeur> e;
    // The message appears while the editor opens, so ouvrir runs inside boites_pendant, answered
    // Ok.
    textes = boites_pendant([&]() { e = b.ouvrir("1" + chemin); }, QMessageBox::Ok);
    QCOMPARE(textes, QStringList { b.etat.texte_caption(621) + " 3" });
    QCOMPARE(e->saisie_gauche[11]->text(), QStringLiteral("g12"));
    // The file keeps its bytes, and cutting it at opening is not a change.
    QCOMPARE(octets(chemin), contenu);
    QVERIFY(!e->modifie());
}

void tst_editeur_fichiers::fichier_non_lu_entier_jamais_remplace_data()
{
    QTest::addColumn<QString>("fichier");
    // The read message's parts: a caption's number, then what follows it, or its values after "%".
    QTest::addColumn<QStringList>("message");
    QTest::addColumn<QByteArray>("enregistre");
    // The bar cannot stay in an item: it becomes the broken bar, and the list is still a list.
    QTest::addRow("pairs cut by commas, one cell with a bar")
        << "pipe.csv" << QStringList { QString::fromUtf8("653%4%« , »"), "937 1" }
        << QByteArray("Vrai ou faux\r\nun chat|une chatte\r\nun chien|une chienne\r\nla mer est bleue|vrai\r\n"
                      "le soleil est chaud|vrai \xa6 faux\r\n");
    // The list has no pair: Save is not offered until the teacher writes one.
    QTest::addRow("one column") << "une_colonne.csv" << QStringList { "910 3" } << QByteArray();
}

// A text the editor could not read whole, even in the exercise folder, is never written over:
// Ctrl+S makes a new exercise.
void tst_editeur_fichiers::fichier_non_lu_entier_jamais_remplace()
{
    QFETCH(QString, fichier);
    QFETCH(QStringList, message);
    QFETCH(QByteArray, enregistre);
    Banc b;
    // Comes from the editor's data folder, then b.exercice copies it into the exercise folder.
    const QByteArray brut = octets(QStringLiteral(ZUMI_DONNEES_TEST "/editor/") + fichier);
    QVERIFY(!brut.isEmpty());
    const QString chemin = b.exercice(fichier, brut);
    auto e = b.ouvrir(QString());
    const QString nom_tire = b.etat.texte_retour;
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "0" + chemin; };
    const QStringList textes = boites_pendant([&]() { e->btn_ouvrir->trigger(); }, QMessageBox::Ok);
    QStringList parties;
    for (const QString& m : message) {
        // For "653%4%« , »": left(3) gives 653, and mid(3) splits into "", "4" and "« , »". Having
        // more than one value, the caption gets arg("4"), then arg("« , »"). For "937 1" there is
        // one value, and " 1" is appended.
        const QStringList valeurs = m.mid(3).split(QLatin1Char('%'));
        QString p = b.etat.texte_caption(m.left(3).toInt());
        if (valeurs.size() > 1)
            for (const QString& v : valeurs.mid(1))
                p = p.arg(v);
        else
            p += valeurs.first();
        parties << p;
    }
    // All parts go in one box, separated by two line ends.
    QCOMPARE(textes, QStringList { parties.join(b.etat.fin_ligne + b.etat.fin_ligne) });
    QCOMPARE(b.etat.texte_retour, nom_tire);
    // No pair was read, so one is typed to make Save available.
    if (enregistre.isEmpty()) {
        taper(e->saisie_gauche[0], "chat");
        taper(e->saisie_droite[0], "cat");
        enregistre = "Mots\r\nchat|cat\r\n";
    }
    e->ouvrir_menu_fichier();
    QVERIFY(e->Btn_Enregistrer->isEnabled());
    e->saisie_gauche[0]->setFocus();
    // Ctrl+S reaches the editor only when its window is active.
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e.get()));
    QTest::keyClick(e->saisie_gauche[0], Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!e->modifie());
    // The file read in part keeps its bytes, and the work goes under the drawn name.
    QCOMPARE(octets(chemin), brut);
    QVERIFY2(octets(nom_tire).startsWith(enregistre), octets(nom_tire).constData());

    // The same bytes in an exercise file asked for by name (a double-click on it): Save then
    // asks for a name.
    const QString zum = b.exercice("LISTE.ZUM", brut);
    std::unique_ptr<Editeur> f;
    // Opened by name, the .ZUM itself becomes the target, yet Save asks for a name. Cancelling
    // makes enregistrer false and leaves the file untouched.
    boites_pendant([&]() { f = b.ouvrir("1" + zum); }, QMessageBox::Ok);
    QCOMPARE(b.etat.texte_retour, zum);
    taper(f->Saisie_titre, "x");
    bool demande = false;
    quand_fenetre<enregistrer>([&](enregistrer* d) {
        demande = true;
        d->btn_annuler->click();
    });
    QVERIFY(!f->enregistrer());
    QVERIFY(demande);
    QCOMPARE(octets(zum), brut);
}

// A file this account cannot write is saved in the exercise folder, and an exercise of that
// name there is replaced only after the teacher's yes.
void tst_editeur_fichiers::remplacement_demande_avant_enregistrer()
{
    PASSER_SI_ROOT();
    Banc b;
    const QByteArray ecole = "Classe\r\nun|deux\r\n";
    // An exercise of the same name, with other content, already in the exercise folder.
    const QString existant = b.exercice("ANIMAUX.ZUM", ecole);
    QTemporaryDir ailleurs;
    const QString chemin = ailleurs.filePath("ANIMAUX.ZUM");
    {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(deux_paires);
    }
    QFile::setPermissions(chemin, QFileDevice::ReadOwner);
    auto e = b.ouvrir("1" + chemin);
    QCOMPARE(b.etat.texte_retour, existant);
    taper(e->saisie_droite[0], "s");
    // Ok keeps the proposed name. The replace question, answered No by default, makes enregistrer
    // false and leaves both files as they were.
    quand_fenetre<enregistrer>([](enregistrer* d) { d->Btn_Ok->click(); });
    const QStringList textes = boites_pendant([&]() { QVERIFY(!e->enregistrer()); });
    QCOMPARE(textes, QStringList { existant + " " + b.etat.texte_caption(342) });
    QCOMPARE(octets(existant), ecole);
    QCOMPARE(octets(chemin), deux_paires);
    quand_fenetre<enregistrer>([](enregistrer* d) { d->Btn_Ok->click(); });
    // Yes lets the folder's file be replaced.
    boites_pendant([&]() { QVERIFY(e->enregistrer()); }, QMessageBox::Yes);
    QVERIFY(octets(existant).startsWith("Animaux\r\nchat|scat\r\n"));
    // Once agreed, Save writes there without asking again.
    taper(e->saisie_droite[1], "s");
    // Agreed once, later saves ask nothing, and the read-only original is never touched.
    QCOMPARE(boites_pendant([&]() { QVERIFY(e->enregistrer()); }), QStringList());
    QCOMPARE(octets(chemin), deux_paires);
}

QTEST_MAIN(tst_editeur_fichiers)
#include "tst_editeur_fichiers.moc"
