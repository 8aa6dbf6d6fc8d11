// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "paires.h"
#include "editor/lecture_editeur.h"
#include "editor/tableur.h"

#include <QtTest>

namespace {

// As Import reads: the conversion box checked, as the dialog opens it.
OptionsLecture import(const QString& titre)
{
    OptionsLecture o;
    o.convertir = true;
    o.accepter_utf8 = true;
    o.accepter_tableur = true;
    o.titre_tableur = titre;
    return o;
}

} // namespace

class tst_tableur : public QObject {
    Q_OBJECT
private slots:
    void lignes_data();
    void lignes();
    void separateur_data();
    void separateur();
    void fichiers_de_calc_data();
    void fichiers_de_calc();
    void trop_de_paires();
    void caracteres_hors_1252();
    void exercice_non_touche();
    void liste_ou_exercice_data();
    void liste_ou_exercice();
    void lettres_dos_data();
    void lettres_dos();
    void tailles_bornees();
};

void tst_tableur::lignes_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<QList<QStringList>>("attendu");
    using L = QList<QStringList>;
    QTest::addRow("plain") << "a;b\r\nc;d\r\n" << ";" << L { { "a", "b" }, { "c", "d" } };
    QTest::addRow("no final break") << "a;b\nc;d" << ";" << L { { "a", "b" }, { "c", "d" } };
    QTest::addRow("quoted separator") << "\"x;y\";z\n" << ";" << L { { "x;y", "z" } };
    QTest::addRow("doubled quotes") << "a,\"le \"\"TGV\"\"\"\n" << "," << L { { "a", "le \"TGV\"" } };
    QTest::addRow("line break in a cell is a space") << "\"un\r\ndeux\";b\n" << ";" << L { { "un deux", "b" } };
    QTest::addRow("quote inside a field is kept") << "5\" pouces;b\n" << ";" << L { { "5\" pouces", "b" } };
    QTest::addRow("blank line is an empty row") << "a\tb\n\nc\td\n" << "\t" << L { { "a", "b" }, { "" }, { "c", "d" } };
    QTest::addRow("empty fields kept") << "a;;\n" << ";" << L { { "a", "", "" } };
}

void tst_tableur::lignes()
{
    QFETCH(QString, texte);
    QFETCH(QString, separateur);
    QFETCH(QList<QStringList>, attendu);
    QCOMPARE(tableur::lignes(texte, separateur.front()), attendu);
}

void tst_tableur::separateur_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu"); // empty: not a spreadsheet's file
    QTest::addRow("semicolon") << "chat;cat\nchien;dog\n" << ";";
    QTest::addRow("tab") << "chat\tcat\nchien\tdog\n" << "\t";
    QTest::addRow("comma") << "chat,cat\nchien,dog\n" << ",";
    QTest::addRow("title alone on line 1") << "Animaux\nchat;cat\n" << ";";
    QTest::addRow("commas inside semicolon cells") << "a, b;c\nd;e, f\n" << ";";
    QTest::addRow("semicolons inside quoted comma cells") << "\"a;b\",c\n\"d;e\",f\n" << ",";
    QTest::addRow("same count wins") << "a;b,c\nd;e,f;g\n" << ",";
    QTest::addRow("blank lines aside") << "a;b\n\nc;d\n" << ";";
    QTest::addRow("a bar inside a cell") << "T\na|b;c\nd;e\n" << ";";
    QTest::addRow("DOS pairs") << "T\nkm/h\\vitesse\nchat\\cat\n" << "";
    QTest::addRow("a line without the separator") << "a;b\nc\nd;e\n" << "";
    QTest::addRow("one line alone is a title") << "Les mois, les jours\n" << "";
    QTest::addRow("saved exercise with no pair")
        << "Les mois, les jours\r\n@Aun, deux\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n" << "";
    QTest::addRow("empty") << "" << "";
}

void tst_tableur::separateur()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    const QChar s = tableur::separateur(texte);
    QCOMPARE(s.isNull() ? QString() : QString(s), attendu);
}

// Files written by LibreOffice Calc from tests/data/editor/*.fods, read as Import reads them.
void tst_tableur::fichiers_de_calc_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<bool>("utf8");
    QTest::addRow("default options: comma, Windows-1252") << "fetes_virgule.csv" << "," << false;
    QTest::addRow("semicolon, Windows-1252") << "fetes_point_virgule.csv" << ";" << false;
    QTest::addRow("semicolon, UTF-8") << "fetes_utf8.csv" << ";" << true;
}

void tst_tableur::fichiers_de_calc()
{
    QFETCH(QString, fichier);
    QFETCH(QString, separateur);
    QFETCH(bool, utf8);
    const auto l = lire_exercice_editeur_fichier(
        QStringLiteral(ZUMI_DONNEES_TEST "/editor/") + fichier, import(QStringLiteral("fetes")));
    QVERIFY(l);
    QCOMPARE(QString(l->separateur_tableur), separateur);
    QCOMPARE(l->lu_en_utf8, utf8);
    // Line 1 holds one filled cell: the title. "/" and "\" stay as typed, whatever the box says.
    QCOMPARE(l->contenu.titre, QString::fromUtf8("Les fêtes de l'année"));
    QCOMPARE(paires(l->contenu),
        QStringList({ QString::fromUtf8("1.1=Noël|Christmas"), QString::fromUtf8("1.2=été|summer"),
            QString::fromUtf8("1.3=l'œuf, la poule|egg; hen"),
            QString::fromUtf8("1.4=vitesse en km/h|le \"TGV\" roule vite"),
            QString::fromUtf8("1.5=château \\ fort|castle"), QString::fromUtf8("1.6=ÉCOLE|school") }));
    QCOMPARE(l->paires_tableur, 6);
    QCOMPARE(l->lignes_non_placees, 0);
    QCOMPARE(l->caracteres_remplaces, 0);

    // Line 1 a pair: the title is the file's name.
    const auto a = lire_exercice_editeur_fichier(
        QStringLiteral(ZUMI_DONNEES_TEST "/editor/animaux.txt"), import(QStringLiteral("animaux")));
    QVERIFY(a);
    QCOMPARE(QString(a->separateur_tableur), QStringLiteral("\t"));
    QCOMPARE(a->contenu.titre, QStringLiteral("animaux"));
    QCOMPARE(paires(a->contenu),
        QStringList({ "1.1=chat|cat", "1.2=chien|dog", QString::fromUtf8("1.3=bœuf|ox") }));
}

void tst_tableur::trop_de_paires()
{
    QByteArray octets = "Nombres;\r\n";
    for (int i = 1; i <= 125; ++i)
        octets += "g" + QByteArray::number(i) + ";d\r\n";
    const LectureEditeur l = lire_exercice_editeur(octets, import("n"));
    QCOMPARE(l.paires_tableur, 125);
    QCOMPARE(l.lignes_non_placees, 5);
    QCOMPARE(l.contenu.pages[0][0], QStringLiteral("g1|d"));
    QCOMPARE(l.contenu.pages[1][0], QStringLiteral("g13|d"));
    QCOMPARE(l.contenu.pages[9][11], QStringLiteral("g120|d"));
    // A row with one cell filled stays to be completed; an empty row takes no place.
    const LectureEditeur m = lire_exercice_editeur("T;\r\na;b\r\n;\r\nc;\r\n;d\r\n", import("n"));
    QCOMPARE(paires(m.contenu), QStringList({ "1.1=a|b", "1.2=c|", "1.3=|d" }));
}

void tst_tableur::caracteres_hors_1252()
{
    const LectureEditeur l = lire_exercice_editeur(QString::fromUtf8("chat;猫\nchien;dog €\n").toUtf8(), import("x"));
    QCOMPARE(l.contenu.pages[0][0], QStringLiteral("chat|?"));
    QCOMPARE(l.contenu.pages[0][1], QString::fromUtf8("chien|dog €"));
    QCOMPARE(l.caracteres_remplaces, 1);
}

void tst_tableur::exercice_non_touche()
{
    // Without the request (the exercise window, the edit mode) a spreadsheet's file reads as before.
    const LectureEditeur l = lire_exercice_editeur("T\r\nchat;cat\r\n", {});
    QVERIFY(l.separateur_tableur.isNull());
    QCOMPARE(l.contenu.titre, QStringLiteral("T"));
    QCOMPARE(l.contenu.pages[0][0], QStringLiteral("chat;cat"));
    // A DOS file is not taken for one.
    const LectureEditeur d = lire_exercice_editeur("T\r\nkm/h\\vitesse\r\n", import("x"));
    QVERIFY(d.separateur_tableur.isNull());
    QCOMPARE(d.contenu.pages[0][0], QStringLiteral("km/h|vitesse"));
}

// A "|" here and there is a list's cell, replaced by "¦" and counted; only a text whose every
// line is an exercise's is read as one, whatever separator its lines also hold.
void tst_tableur::liste_ou_exercice_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("separateur"); // empty: read as an exercise
    QTest::addColumn<QStringList>("attendu");
    QTest::addColumn<int>("barres");
    QTest::addRow("a bar in one cell of a list")
        << QByteArray("chat;cat\r\nchien;dog\r\nA|B;lettres\r\nvache;cow\r\n") << ";"
        << QStringList { "1.1=chat|cat", "1.2=chien|dog", QString::fromUtf8("1.3=A¦B|lettres"), "1.4=vache|cow" } << 1;
    QTest::addRow("bars on both sides, quoted")
        << QByteArray("Titre\r\n\"barre | verticale\";a|b\r\nc;d\r\n") << ";"
        << QStringList { QString::fromUtf8("1.1=barre ¦ verticale|a¦b"), "1.2=c|d" } << 2;
    QTest::addRow("an exercise whose items hold semicolons")
        << QByteArray("Titre; un\r\nun chat; deux|cat\r\nle chien;le loup|dog\r\n") << ""
        << QStringList { "1.1=un chat; deux|cat", "1.2=le chien;le loup|dog" } << 0;
    QTest::addRow("a DOS exercise with semicolons, converted")
        << QByteArray("T\r\nun;deux\\one;two\r\ntrois;quatre\\three\r\n") << ""
        << QStringList { "1.1=un;deux|one;two", "1.2=trois;quatre|three" } << 0;
}

void tst_tableur::liste_ou_exercice()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, separateur);
    QFETCH(QStringList, attendu);
    QFETCH(int, barres);
    const LectureEditeur l = lire_exercice_editeur(octets, import("liste"));
    QCOMPARE(l.separateur_tableur.isNull() ? QString() : QString(l.separateur_tableur), separateur);
    QCOMPARE(paires(l.contenu), attendu);
    QCOMPARE(l.barres_remplacees, barres);

    // Cells of a workbook take the same rule; the title may keep its bar.
    LectureEditeur c;
    c.contenu.pages = pages_vides(paires_max);
    lire_rangees({ { "Lettres | chiffres" }, { "barre | verticale", "a|b", "c|d" } }, import("x"), c);
    QCOMPARE(c.contenu.titre, QStringLiteral("Lettres | chiffres"));
    QCOMPARE(c.contenu.pages[0][0], QString::fromUtf8("barre ¦ verticale|a¦b"));
    QCOMPARE(c.barres_remplacees, 2);
}

// A text list whose accented letters are those of DOS is read so, box ticked or not; one whose
// letters are Windows-1252's is read so even with the box ticked. Only when the letters do not
// tell does the box decide. UTF-8 is UTF-8 whatever the box.
void tst_tableur::lettres_dos_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<bool>("convertir");
    QTest::addColumn<QString>("premiere");
    QTest::addColumn<bool>("dos");
    // "élève;pupil", "fenêtre;window", "garçon;boy", "où;where" in code page 850.
    const QByteArray dos("\x82l\x8ave;pupil\r\nfen\x88tre;window\r\ngar\x87on;boy\r\no\x97;where\r\n");
    const QByteArray windows("\xe9l\xe8ve;pupil\r\nfen\xeatre;window\r\ngar\xe7on;boy\r\no\xf9;where\r\n");
    QTest::addRow("DOS, box ticked") << dos << true << QString::fromUtf8("élève|pupil") << true;
    QTest::addRow("DOS, box not ticked") << dos << false << QString::fromUtf8("élève|pupil") << true;
    QTest::addRow("Windows, box not ticked") << windows << false << QString::fromUtf8("élève|pupil") << false;
    QTest::addRow("Windows, box ticked") << windows << true << QString::fromUtf8("élève|pupil") << false;
    QTest::addRow("DOS capitals: É has no Windows-1252 byte")
        << QByteArray("\x90" "COLE;school\r\nCAF\x90;coffee\r\n") << false << QString::fromUtf8("ÉCOLE|school") << true;
    QTest::addRow("letters that do not tell: the box, ticked") << QByteArray("\x85;to\r\nde;from\r\n") << true
                                                               << QString::fromUtf8("à|to") << true;
    QTest::addRow("letters that do not tell: the box, not ticked") << QByteArray("\x85;to\r\nde;from\r\n")
                                                                   << false << QString::fromUtf8("…|to") << false;
    QTest::addRow("UTF-8, box ticked") << QByteArray("\xc3\xa9l\xc3\xa8ve;pupil\r\nx;y\r\n") << true
                                       << QString::fromUtf8("élève|pupil") << false;
}

void tst_tableur::lettres_dos()
{
    QFETCH(QByteArray, octets);
    QFETCH(bool, convertir);
    QFETCH(QString, premiere);
    QFETCH(bool, dos);
    OptionsLecture o = import("liste");
    o.convertir = convertir;
    const LectureEditeur l = lire_exercice_editeur(octets, o);
    QCOMPARE(l.contenu.pages[0][0], premiere);
    QCOMPARE(l.lu_en_dos, dos);
}

// Text beyond a few megabytes is refused with its size, before anything is decoded; a workbook
// may be larger, to a bound of its own. Nothing at all is said as such.
void tst_tableur::tailles_bornees()
{
    const QByteArray grand = QByteArray(octets_max_texte, ';') + "\r\n";
    const LectureEditeur l = lire_exercice_editeur(grand, import("x"));
    QCOMPARE(l.trop_grand, qint64(grand.size()));
    QVERIFY(l.contenu.titre.isEmpty() && paires(l.contenu).isEmpty());
    QCOMPARE(lire_exercice_editeur(grand, {}).trop_grand, qint64(grand.size()));
    QCOMPARE(lire_exercice_editeur(grand.left(octets_max_texte), import("x")).trop_grand, 0);
    const QByteArray classeur = QByteArray("PK\x03\x04", 4) + QByteArray(octets_max_classeur, 'x');
    QCOMPARE(lire_exercice_editeur(classeur, import("x")).trop_grand, qint64(classeur.size()));

    // Lines of nothing but separators: rows and cells stop at the caps, said as a sheet's.
    const QByteArray cases = "T\r\n" + QByteArray("a;b\r\n").repeated(600'000);
    const LectureEditeur c = lire_exercice_editeur(cases, import("x"));
    QVERIFY(c.liste_tronquee);
    QCOMPARE(c.paires_tableur, int(tableur::cellules_max / 2) - 1);

    for (const QByteArray& rien : { QByteArray(), QByteArray(" \r\n\t\r\n"), QByteArray("\xef\xbb\xbf") })
        QVERIFY(lire_exercice_editeur(rien, import("x")).vide);
    QVERIFY(!lire_exercice_editeur("T\r\n", import("x")).vide);
}

QTEST_APPLESS_MAIN(tst_tableur)
#include "tst_tableur.moc"
