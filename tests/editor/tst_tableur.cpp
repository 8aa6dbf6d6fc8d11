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
    QTest::addRow("a bar: an exercise file") << "T\na|b;c\nd;e\n" << "";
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

QTEST_APPLESS_MAIN(tst_tableur)
#include "tst_tableur.moc"
