// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The editor as a teacher used to a spreadsheet and a word processor expects it: word lists
// imported and pasted from a spreadsheet, the usual keys, the cursor where typing goes.
#include "editor/editeur.h"
#include "platform/cp1252.h"
#include "platform/echelle.h"

#include "banc_editeur.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the editor against what a spreadsheet and word-processor user expects: reading CSV,
// UTF-16 text and workbooks, pasting tab-separated rows, menu shortcuts and where focus lands.
// Each test opens an Editeur through a Banc bench, replaces the file dialog with a montrer_ouvre
// lambda that writes a digit and a path into etat.fichier_import, then triggers an action or key
// inside boites_pendant, which answers each message box and returns its texts. Results are checked
// on the line edits, on tableau_pages, on etat.texte_retour (the path Save writes to) and on the
// bytes that octets reads back from disk. Fixture files come from the folder in donnees, fixed at
// build time.
const QString donnees = QStringLiteral(ZUMI_DONNEES_TEST "/editor/");

// Keys go to the window that has them, as the teacher types them.
void touche(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier)
{
    // The modifier defaults to Ctrl, so touche(w, Qt::Key_V) is Ctrl+V; the event goes to w and
    // reaches a menu action only through that widget's shortcut handling.
    QTest::keyClick(w, k, m);
}

} // namespace

// QtTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class tst_editeur_tableur : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void importer_fichier_de_calc_data();
    void importer_fichier_de_calc();
    void ouvrir_fichier_de_calc();
    void importer_classeur_data();
    void importer_classeur();
    void classeur_refuse_data();
    void classeur_refuse();
    void message_de_lecture_data();
    void message_de_lecture();
    void coller_deux_colonnes();
    void coller_au_dela_de_la_page_10();
    void coller_une_ligne_sans_tabulation();
    void raccourcis_du_menu();
    void raccourci_enregistrer_suit_l_etat();
    void curseur_apres_nouveau_et_ouvrir();
    void importer_texte_unicode();
    void demi_paire_jamais_perdue();
};

void tst_editeur_tableur::initTestCase()
{
    // Runs once before every other slot, so the scale is set before any Banc builds an editor.
    echelle::initialiser(QSize(800, 600));
}

void tst_editeur_tableur::importer_fichier_de_calc_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("separateur");
    // The separator column is the text the read message is expected to show for that file's
    // delimiter, quotes included.
    QTest::addRow("semicolon") << "fetes_point_virgule.csv" << QString::fromUtf8("« ; »");
    QTest::addRow("comma, default options") << "fetes_virgule.csv" << QString::fromUtf8("« , »");
}

void tst_editeur_tableur::importer_fichier_de_calc()
{
    QFETCH(QString, fichier);
    QFETCH(QString, separateur);
    Banc b;
    // An empty argument opens a new empty exercise; texte_retour, read right after, is the name
    // drawn for it, and Save must write there.
    auto e = b.ouvrir(QString());
    const QString cible = b.etat.texte_retour;
    // The conversion box as the dialog opens it for Import: checked.
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "1" + donnees + fichier; };
    // "Noël | Christmas" could be headings: the teacher says it is a pair.
    const QStringList textes = boites_pendant([&]() { e->btn_importer->trigger(); }, QMessageBox::Yes);
    // The message is three paragraphs separated by two fin_ligne: caption 653 filled with the
    // count 6 and the separator, caption 913 followed by " 1", and caption 912 filled with the
    // first row as a pair.
    QCOMPARE(textes,
        QStringList { b.etat.texte_caption(653).arg(6).arg(separateur) + b.etat.fin_ligne + b.etat.fin_ligne
            + b.etat.texte_caption(913) + " 1" + b.etat.fin_ligne + b.etat.fin_ligne
            + b.etat.texte_caption(912).arg(QString::fromUtf8("Noël | Christmas")) });
    QCOMPARE(e->Saisie_titre->text(), QString::fromUtf8("Les fêtes de l'année"));
    QCOMPARE(e->saisie_gauche[2]->text(), QString::fromUtf8("l'œuf, la poule"));
    QCOMPARE(e->saisie_droite[2]->text(), QStringLiteral("egg; hen"));
    // The backslash stays a literal character.
    QCOMPARE(e->saisie_gauche[4]->text(), QString::fromUtf8("château \\ fort"));
    QCOMPARE(e->focusWidget(), e->saisie_gauche[0]);
    QVERIFY(e->enregistrer());
    // Six pairs in cp1252 bytes, each cell joined by "|", then the "-----" line and the three
    // lines the editor appends; the ";" and the doubled quotes inside quoted cells survive as
    // text.
    QCOMPARE(octets(cible),
        cp1252::encoder(
            QString::fromUtf8("Les fêtes de l'année\r\nNoël|Christmas\r\nété|summer\r\n"
                              "l'œuf, la poule|egg; hen\r\nvitesse en km/h|le \"TGV\" roule vite\r\n"
                              "château \\ fort|castle\r\nÉCOLE|school\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n")));
}

// Opened rather than imported, a spreadsheet's list is not written over either.
void tst_editeur_tableur::ouvrir_fichier_de_calc()
{
    Banc b;
    QTemporaryDir ailleurs;
    const QString liste = ailleurs.filePath("animaux.txt");
    // The list is copied to a temporary folder so that the later check on its bytes cannot alter
    // the fixture.
    QVERIFY(QFile::copy(donnees + "animaux.txt", liste));
    auto e = b.ouvrir(QString());
    const QString cible = b.etat.texte_retour;
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "0" + liste; };
    const QStringList textes = boites_pendant([&]() { e->btn_ouvrir->trigger(); }, QMessageBox::Ok);
    // Here caption 654 fills the separator slot instead of a quoted character.
    QCOMPARE(textes, QStringList { b.etat.texte_caption(653).arg(3).arg(b.etat.texte_caption(654)) });
    QCOMPARE(e->Saisie_titre->text(), QStringLiteral("animaux"));
    QCOMPARE(e->saisie_gauche[2]->text(), QString::fromUtf8("bœuf"));
    // Opening a list leaves the save target on the drawn name, never on the list file.
    QCOMPARE(b.etat.texte_retour, cible);
    QVERIFY(e->modifie());
    QVERIFY(e->enregistrer());
    QCOMPARE(octets(liste), octets(donnees + "animaux.txt"));
    // Only the start is compared; the rest depends on what follows the three pairs.
    QVERIFY(octets(cible).startsWith("animaux\r\nchat|cat\r\nchien|dog\r\nb\x9cuf|ox\r\n"));

    // Named on the command line, the list is read the same way and saved as a new exercise.
    Banc c;
    std::unique_ptr<Editeur> d;
    // The read message comes up while the editor is being built, so the construction itself runs
    // inside boites_pendant.
    const QStringList dits = boites_pendant([&]() { d = c.ouvrir("1" + liste); }, QMessageBox::Ok);
    QCOMPARE(dits, textes);
    QCOMPARE(d->saisie_gauche[2]->text(), QString::fromUtf8("bœuf"));
    // A second bench draws its own target name in its own exercise folder.
    QCOMPARE(c.etat.texte_retour, c.etat.chemin_exercices() + "BABA.ZUM");
    QVERIFY(d->modifie());
    QVERIFY(d->enregistrer());
    QVERIFY(octets(c.etat.texte_retour).startsWith("animaux\r\nchat|cat\r\n"));
    QCOMPARE(octets(liste), octets(donnees + "animaux.txt"));
}

void tst_editeur_tableur::importer_classeur_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<bool>("importer");
    // Both rows use the "1" prefix; they differ only in format and in which action opens the file.
    QTest::addRow("ods imported") << "liste.ods" << true;
    QTest::addRow("xlsx opened") << "liste.xlsx" << false;
}

// A workbook chosen in the dialog is read directly: its first sheet's rows become the pairs, the
// message says how many, and Save makes a new exercise, never writes over the workbook.
void tst_editeur_tableur::importer_classeur()
{
    QFETCH(QString, fichier);
    QFETCH(bool, importer);
    Banc b;
    QTemporaryDir ailleurs;
    const QString chemin = ailleurs.filePath(fichier);
    QVERIFY(QFile::copy(donnees + "classeur/" + fichier, chemin));
    const QByteArray avant = octets(chemin);
    auto e = b.ouvrir(QString());
    const QString cible = b.etat.texte_retour;
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "1" + chemin; };
    // The sheet's heading row is asked about, with the count; the teacher says it is no pair.
    const QStringList textes
        = boites_pendant([&]() { (importer ? e->btn_importer : e->btn_ouvrir)->trigger(); }, QMessageBox::No);
    QCOMPARE(textes.size(), 1);
    // Caption 933 is filled with the count 10; the heading row is shown as a pair joined by " | ".
    QVERIFY2(textes.first().startsWith(b.etat.texte_caption(933).arg(10)), qPrintable(textes.first()));
    QVERIFY2(textes.first().contains(QString::fromUtf8("Masculin | Féminin")), qPrintable(textes.first()));
    QCOMPARE(e->Saisie_titre->text(), QString::fromUtf8("Masculin et féminin"));
    QCOMPARE(e->saisie_gauche[0]->text(), QStringLiteral("le chat"));
    QCOMPARE(e->saisie_gauche[1]->text(), QString::fromUtf8("le bœuf"));
    QCOMPARE(e->saisie_droite[5]->text(), QStringLiteral("une lionne"));
    // A row with only its right cell filled comes in as a half pair with an empty left box, not
    // dropped.
    QCOMPARE(e->saisie_gauche[7]->text(), QString());
    QCOMPARE(e->saisie_droite[7]->text(), QStringLiteral("la louve seule"));
    QVERIFY(e->modifie());
    QCOMPARE(b.etat.texte_retour, cible);
    // The workbook's bytes are compared with those read before opening, so any write to it fails
    // here.
    QCOMPARE(octets(chemin), avant);
}

void tst_editeur_tableur::classeur_refuse_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("caption");
    QTest::addColumn<QStringList>("valeurs"); // what the caption's %1, %2, %3 become
    const auto fixture = [](const QString& nom) { return octets(donnees + "classeur/" + nom); };
    QTest::addRow("protected ods") << "protege.ods" << fixture("protege.ods") << 931 << QStringList();
    QTest::addRow("protected xlsx") << "protege.xlsx" << fixture("protege.xlsx") << 931 << QStringList();
    const QByteArray entier = fixture("liste.ods");
    // Half of the bytes of a whole workbook make a truncated archive.
    QTest::addRow("damaged") << "coupe.ods" << entier.left(entier.size() / 2) << 930 << QStringList();
    QTest::addRow("too large once unpacked") << "bombe.ods" << fixture("bombe.ods") << 932 << QStringList();
    QTest::addRow("word-processor file") << "texte.odt" << fixture("texte.odt") << 639 << QStringList();
    QTest::addRow("empty workbook") << "vide.xlsx" << fixture("vide.xlsx") << 936 << QStringList();
    QTest::addRow("empty CSV") << "liste.csv" << QByteArray() << 936 << QStringList();
    // 1 048 576 copies of a 5-byte line make 5 242 880 bytes; the three strings fill %1, %2 and %3
    // in turn.
    QTest::addRow("text of 5 MB") << "grand.csv" << QByteArray("a;b\r\n").repeated(5 * 1024 * 1024 / 5) << 935
                                  << QStringList { "5,0 Mo", "4,0 Mo", "32,0 Mo" };
}

// A file that cannot be read, or gives nothing, says why; the editor keeps its new empty
// exercise, unchanged, so New asks nothing.
void tst_editeur_tableur::classeur_refuse()
{
    QFETCH(QString, fichier);
    QFETCH(QByteArray, contenu);
    QFETCH(int, caption);
    QFETCH(QStringList, valeurs);
    Banc b;
    QTemporaryDir ailleurs;
    const QString chemin = ailleurs.filePath(fichier);
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size());
    // Closing flushes the contents before the editor reads the file.
    f.close();
    auto e = b.ouvrir(QString());
    const QString nom_tire = b.etat.texte_retour;
    const QString titre = e->windowTitle();
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "1" + chemin; };
    const QStringList textes = boites_pendant([&]() { e->btn_importer->trigger(); }, QMessageBox::Ok);
    QString attendu = b.etat.texte_caption(caption);
    for (const QString& v : valeurs)
        attendu = attendu.arg(v);
    QCOMPARE(textes, QStringList { attendu });
    QCOMPARE(e->Saisie_titre->text(), QString());
    QVERIFY(!e->tableau_pages.contient_paires());
    QCOMPARE(b.etat.texte_retour, nom_tire);
    // An unchanged window title shows that no file name was taken from the refused file.
    QCOMPARE(e->windowTitle(), titre);
    QVERIFY(!e->modifie());
}

// What a list's cells could not keep is said in the read message: a "|" replaced, a formula
// without its result, letters read as DOS's.
void tst_editeur_tableur::message_de_lecture_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("paires");
    QTest::addRow("bar in a CSV cell") << "liste.csv" << QByteArray("chat;cat\r\nchien;dog\r\nA|B;lettres\r\n")
                                       << "937: 1" << QStringList { "chat", "chien", QString::fromUtf8("A¦B") };
    QTest::addRow("DOS letters, box not ticked") << "dos.csv" << QByteArray("Animaux\r\n\x82l\x8ave;pupil\r\nchat;cat\r\n")
                                                 << "939" << QStringList { QString::fromUtf8("élève"), "chat" };
    QTest::addRow("formula without its result") << "formule.xlsx"
                                                << octets(QStringLiteral(ZUMI_SOURCES "/fuzz/corpus/fuzz_classeur_xlsx/formule.xlsx"))
                                                << "938: A3" << QStringList { "chat", "" };
}

void tst_editeur_tableur::message_de_lecture()
{
    QFETCH(QString, fichier);
    QFETCH(QByteArray, contenu);
    QFETCH(QString, phrase);
    QFETCH(QStringList, paires);
    // Empty contents belong to the empty-file row of classeur_refuse; every row here must carry
    // bytes.
    QVERIFY(!contenu.isEmpty());
    Banc b;
    QTemporaryDir ailleurs;
    const QString chemin = ailleurs.filePath(fichier);
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size());
    f.close();
    auto e = b.ouvrir(QString());
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "0" + chemin; };
    const QStringList textes = boites_pendant([&]() { e->btn_importer->trigger(); }, QMessageBox::Ok);
    QCOMPARE(textes.size(), 1);
    // For "937: 1", numero is "937" and suite is " 1", so the expected sentence is caption 937
    // followed by " 1"; "939" has no colon and gives an empty suite.
    const QString numero = phrase.section(':', 0, 0);
    const QString suite = phrase.section(':', 1);
    const QString attendu = b.etat.texte_caption(numero.toInt()) + suite;
    // Splitting on blank lines means the sentence must match one whole paragraph of the message,
    // not a fragment.
    QVERIFY2(textes[0].split(b.etat.fin_ligne + b.etat.fin_ligne).contains(attendu), qPrintable(textes[0]));
    for (qsizetype i = 0; i < paires.size(); ++i)
        QCOMPARE(e->saisie_gauche[i]->text(), paires[i]);
}

void tst_editeur_tableur::coller_deux_colonnes()
{
    Banc b;
    auto e = b.ouvrir(QString());
    // Row 11 already holds text, so the paste is checked to overwrite the rows after the focused
    // one.
    taper(e->saisie_gauche[11], "x");
    // What Calc puts on the clipboard for three rows of two columns, a quoted cell among them.
    QApplication::clipboard()->setText(
        QString::fromUtf8("Noël\tChristmas\n\"l'œuf\tla poule\"\tegg\nété\tsummer\n"));
    e->saisie_gauche[10]->setFocus();
    touche(e->saisie_gauche[10], Qt::Key_V);
    QCOMPARE(e->saisie_gauche[10]->text(), QString::fromUtf8("Noël"));
    QCOMPARE(e->saisie_droite[10]->text(), QStringLiteral("Christmas"));
    // The tab inside the quoted cell becomes a space, keeping the cell whole in the left box.
    QCOMPARE(e->saisie_gauche[11]->text(), QString::fromUtf8("l'œuf\tla poule").replace('\t', ' '));
    QCOMPARE(e->saisie_droite[11]->text(), QStringLiteral("egg"));
    // The third row goes past index 11 to the next page's first row; ligne counts pages and rows
    // from 1.
    QCOMPARE(e->tableau_pages.ligne(2, 1), QString::fromUtf8("été|summer"));
    QVERIFY(e->modifie());
    e->page_suivante();
    QCOMPARE(e->saisie_gauche[0]->text(), QString::fromUtf8("été"));

    // The Edit menu's Paste does the same.
    e->page_precedente();
    QApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td\n"));
    e->saisie_gauche[0]->setFocus();
    e->btn_coller->trigger();
    QCOMPARE(e->tableau_pages.ligne(1, 1), QStringLiteral("a|b"));
    // The second clipboard line lands in the next row, index 1.
    QCOMPARE(e->saisie_droite[1]->text(), QStringLiteral("d"));

    // Into a right box, the two columns fill that row's pair and the next ones, not one box.
    QApplication::clipboard()->setText(QStringLiteral("chien\tchienne\ncheval\tjument\n"));
    e->saisie_droite[4]->setFocus();
    // From index 4, the second line fills index 5, which ligne calls row 6.
    touche(e->saisie_droite[4], Qt::Key_V);
    QCOMPARE(e->saisie_gauche[4]->text(), QStringLiteral("chien"));
    QCOMPARE(e->saisie_droite[4]->text(), QStringLiteral("chienne"));
    QCOMPARE(e->tableau_pages.ligne(1, 6), QStringLiteral("cheval|jument"));
}

void tst_editeur_tableur::coller_au_dela_de_la_page_10()
{
    Banc b;
    auto e = b.ouvrir(QString());
    // Nine steps from page 1 reach page 10.
    for (int p = 1; p < 10; ++p)
        e->page_suivante();
    QApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td\n\ne\tf\n@g\th\n"));
    e->saisie_gauche[10]->setFocus();
    const QStringList textes
        = boites_pendant([&]() { touche(e->saisie_gauche[10], Qt::Key_V); }, QMessageBox::Ok);
    QCOMPARE(e->tableau_pages.ligne(10, 11), QStringLiteral("a|b"));
    QCOMPARE(e->tableau_pages.ligne(10, 12), QStringLiteral("c|d"));
    // Two lines with something in them found no place; the blank one is not counted.
    QCOMPARE(textes, QStringList { b.etat.texte_caption(655) + " 2" });
}

void tst_editeur_tableur::coller_une_ligne_sans_tabulation()
{
    Banc b;
    auto e = b.ouvrir(QString());
    taper(e->saisie_gauche[0], "le ");
    QApplication::clipboard()->setText(QStringLiteral("chat"));
    touche(e->saisie_gauche[0], Qt::Key_V);
    // With no tab the text is inserted at the cursor like an ordinary paste, and no other row
    // changes.
    QCOMPARE(e->saisie_gauche[0]->text(), QStringLiteral("le chat"));
    QCOMPARE(e->saisie_gauche[1]->text(), QString());
}

void tst_editeur_tableur::raccourcis_du_menu()
{
    Banc b;
    auto e = b.ouvrir(QString());
    const std::pair<QAction*, QKeySequence> raccourcis[] = {
        { e->btn_nouveau, QKeySequence(Qt::CTRL | Qt::Key_N) },
        { e->btn_ouvrir, QKeySequence(Qt::CTRL | Qt::Key_O) },
        { e->Btn_Enregistrer, QKeySequence(Qt::CTRL | Qt::Key_S) },
        { e->Btn_Enregistrersous, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) },
    };
    // Each menu action must carry exactly the shortcut listed beside it.
    for (const auto& [item, touches] : raccourcis)
        QCOMPARE(item->shortcut(), touches);

    // Ctrl+O shows the dialog in its open mode.
    QString entree;
    e->montrer_ouvre = [&]() {
        // The value present when the dialog would show is recorded, then cleared so nothing gets
        // opened.
        entree = b.etat.fichier_import;
        b.etat.fichier_import.clear();
    };
    e->Saisie_titre->setFocus();
    // The key goes to the editor window rather than a box, so the shortcut must act from the
    // window.
    touche(e.get(), Qt::Key_O);
    // The open mode leaves the single digit "1" with no path.
    QCOMPARE(entree, QStringLiteral("1"));

    // In view-only mode the File menu holds Quit alone: its keys do nothing.
    const QString vue = b.exercice("VUE.ZUM", deux_paires);
    auto v = b.ouvrir("0" + vue);
    bool montre = false;
    v->montrer_ouvre = [&]() { montre = true; };
    // The File menu holds no Open or New, so Ctrl+O and Ctrl+N reach nothing and the shown pair
    // stays.
    touche(v.get(), Qt::Key_O);
    touche(v.get(), Qt::Key_N);
    QVERIFY(!montre);
    QCOMPARE(v->saisie_gauche[0]->text(), QStringLiteral("chat"));
}

void tst_editeur_tableur::raccourci_enregistrer_suit_l_etat()
{
    Banc b;
    auto e = b.ouvrir(QString());
    const QString cible = b.etat.texte_retour;
    // Nothing to save: the item is disabled, and so is its key.
    QVERIFY(!e->Btn_Enregistrer->isEnabled());
    QVERIFY(!e->Btn_Enregistrersous->isEnabled());
    taper(e->saisie_gauche[0], "chat");
    taper(e->saisie_droite[0], "cat");
    // Without a title, Ctrl+S goes to a disabled action, so no file appears.
    touche(e->saisie_droite[0], Qt::Key_S);
    QVERIFY(!QFile::exists(cible));
    // A title and a pair: Ctrl+S saves, from any box.
    taper(e->Saisie_titre, "Animaux");
    QVERIFY(e->Btn_Enregistrer->isEnabled());
    e->saisie_droite[0]->setFocus();
    touche(e->saisie_droite[0], Qt::Key_S);
    QCOMPARE(octets(cible), QByteArray("Animaux\r\nchat|cat\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n"));
    // A successful save clears the modified state.
    QVERIFY(!e->modifie());
    // Emptying the pair disables them again.
    e->saisie_droite[0]->clear();
    e->saisie_gauche[0]->clear();
    QVERIFY(!e->Btn_Enregistrer->isEnabled());
}

void tst_editeur_tableur::curseur_apres_nouveau_et_ouvrir()
{
    Banc b;
    const QString fichier = b.exercice("CHAT.ZUM", deux_paires);
    auto e = b.ouvrir(QString());
    e->saisie_gauche[3]->setFocus();
    // Ctrl+N sent from a box deep in the page must still put the cursor in the title.
    touche(e->saisie_gauche[3], Qt::Key_N);
    QCOMPARE(e->focusWidget(), e->Saisie_titre);
    // The first keys typed go into the title.
    QTest::keyClicks(e->focusWidget(), "Mots");
    QCOMPARE(e->Saisie_titre->text(), QStringLiteral("Mots"));

    e->montrer_ouvre = [&]() { b.etat.fichier_import = "0" + fichier; };
    // Any box shown while opening is answered Yes.
    boites_pendant([&]() { e->btn_ouvrir->trigger(); }, QMessageBox::Yes);
    QCOMPARE(e->saisie_gauche[0]->text(), QStringLiteral("chat"));
    // After opening, focus goes to the first left box, ready for the pairs.
    QCOMPARE(e->focusWidget(), e->saisie_gauche[0]);
}

// Excel's and Calc's "Unicode text" (UTF-16, tabs): the heading row is asked about, French
// typography is kept in the bytes Windows-1252 has.
void tst_editeur_tableur::importer_texte_unicode()
{
    Banc b;
    auto e = b.ouvrir(QString());
    const QString cible = b.etat.texte_retour;
    e->montrer_ouvre = [&]() { b.etat.fichier_import = "0" + donnees + "genres_utf16.txt"; };
    // No is the answer to the heading-row question.
    const QStringList textes = boites_pendant([&]() { e->btn_importer->trigger(); }, QMessageBox::No);
    QCOMPARE(textes.size(), 1);
    // Caption 654 takes the separator slot, as for the tab-separated list opened earlier.
    QVERIFY(textes[0].startsWith(b.etat.texte_caption(653).arg(6).arg(b.etat.texte_caption(654))));
    QVERIFY(textes[0].contains(b.etat.texte_caption(911) + " 6"));
    QVERIFY(textes[0].endsWith(b.etat.texte_caption(912).arg(QString::fromUtf8("Masculin | Féminin"))));
    QCOMPARE(e->Saisie_titre->text(), QString::fromUtf8("Le masculin et le féminin"));
    QCOMPARE(e->saisie_gauche[0]->text(), QString::fromUtf8("un bœuf"));
    QVERIFY(e->enregistrer());
    // The expected output holds one byte per character, so each letter and space kept must exist
    // in Windows-1252.
    QCOMPARE(octets(cible),
        QByteArray("Le masculin et le f\xe9minin\r\nun b\x9cuf|une vache\r\n"
                   "\xab\xa0le chat\xa0\xbb|\xab\xa0la chatte\xa0\xbb\r\nun \xe9l\xe8ve|une \xe9l\xe8ve\r\n"
                   "le p\xe8re|la m\xe8re\r\nO\xf9 est-il\xa0?|O\xf9 "
                   "est-elle\xa0?\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n"));
}

// A row with one item is named at Save, which writes nothing until it is completed or cleared.
void tst_editeur_tableur::demi_paire_jamais_perdue()
{
    Banc b;
    auto e = b.ouvrir(QString());
    const QString cible = b.etat.texte_retour;
    taper(e->Saisie_titre, "Animaux");
    taper(e->saisie_gauche[0], "chat");
    taper(e->saisie_droite[0], "cat");
    taper(e->saisie_gauche[3], "chien");
    // The page button is clicked as the teacher would click it, not driven through page_suivante.
    QTest::mouseClick(e->btn_pageSuivante, Qt::LeftButton);
    taper(e->saisie_droite[1], "horse");
    bool ecrit = true;
    // Without a second argument boites_pendant uses its own default answer to the message.
    const QStringList textes = boites_pendant([&]() { ecrit = e->enregistrer(); });
    QVERIFY(!ecrit);
    // Half pairs are listed in order, page and row counted from 1 and separated by " ; ": index 3
    // on page 1 gives row 4, index 1 on page 2 gives row 2.
    QCOMPARE(textes,
        QStringList { b.etat.texte_caption(914) + " " + b.etat.texte_caption(637) + " 1, "
            + b.etat.texte_caption(638) + " 4 ; " + b.etat.texte_caption(637) + " 2, "
            + b.etat.texte_caption(638) + " 2" });
    QVERIFY(!QFile::exists(cible));
    // The editor goes back to page 1, where the first half pair is.
    QCOMPARE(e->Etiqu_page->text(), QStringLiteral("1"));
    QCOMPARE(e->saisie_gauche[3]->text(), QStringLiteral("chien"));
    taper(e->saisie_droite[3], "dog");
    QTest::mouseClick(e->btn_pageSuivante, Qt::LeftButton);
    // Clearing the lone right item on page 2 leaves no half pair anywhere.
    e->saisie_droite[1]->clear();
    QVERIFY(e->enregistrer());
    // Blank rows are skipped: "chien|dog" from row 4 comes right after "chat|cat".
    QCOMPARE(octets(cible), QByteArray("Animaux\r\nchat|cat\r\nchien|dog\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n"));
}

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(tst_editeur_tableur)
#include "tst_editeur_tableur.moc"
