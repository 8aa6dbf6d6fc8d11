#include "groups/liste_exercices.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void ecrire(const QString& chemin, const QString& texte)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(cp1252::encoder(texte)) < 0)
        qFatal("cannot write %s", qPrintable(chemin));
}

QString entree(const QString& titre, const QString& nom)
{
    return (titre + QString(45, QLatin1Char(' '))).left(45) + nom;
}

} // namespace

class tst_liste_exercices : public QObject
{
    Q_OBJECT
private slots:
    void ligne_de_liste_data();
    void ligne_de_liste();
    void lister();
    void liste_classe_options_data();
    void liste_classe_options();
    void liste_classe_entrees();
};

void tst_liste_exercices::ligne_de_liste_data()
{
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("ligne");
    const QString long_titre = QStringLiteral("Les capitales des pays de l'Union européenne et d'ailleurs");
    QTest::addRow("title over 45 cut") << long_titre << "capitale.zum" << long_titre.left(45) + "CAPITALE.ZUM";
    QTest::addRow("quoted title unquoted") << "\"Les animaux\"" << "ANIMAUX.ZUM" << entree("Les animaux", "ANIMAUX.ZUM");
    QTest::addRow("quotes inside removed") << "Le \"bon\" mot" << "Mot.Zum" << entree("Le bon mot", "MOT.ZUM");
    QTest::addRow("empty title") << "" << "a.zum" << entree("", "A.ZUM");
}

void tst_liste_exercices::ligne_de_liste()
{
    QFETCH(QString, titre);
    QFETCH(QString, nom);
    const QString l = ligne_exercice(titre, nom);
    QTEST(l, "ligne");
    QCOMPARE(nom_fichier_entree(l), nom.toUpper());
    QCOMPARE(l.indexOf(nom.toUpper()), colonne_nom_fichier); // column 46
}

void tst_liste_exercices::lister()
{
    QTemporaryDir tmp;
    const QString d = tmp.path() + "/";
    ecrire(d + "ZEBRE.ZUM", QStringLiteral("Zèbres et chevaux\r\na|b\r\n"));
    ecrire(d + "ete.zum", QStringLiteral("Été\r\n"));
    ecrire(d + "ETOILE.ZUM", QStringLiteral("etoiles\r\n"));
    ecrire(d + "B.ZUM", QStringLiteral("Animaux\r\n"));
    ecrire(d + "A.ZUM", QStringLiteral("animaux\r\n"));
    ecrire(d + "VIDE.ZUM", QString());
    ecrire(d + "NOTES.TXT", QStringLiteral("Pas un exercice\r\n"));
    QVERIFY(QDir().mkdir(d + "DOSSIER.ZUM"));

    const QStringList attendu {
        entree("", "VIDE.ZUM"),
        entree("animaux", "A.ZUM"), // same title without regard to case: by file name
        entree("Animaux", "B.ZUM"),
        entree(QStringLiteral("Été"), "ETE.ZUM"),
        entree("etoiles", "ETOILE.ZUM"),
        entree(QStringLiteral("Zèbres et chevaux"), "ZEBRE.ZUM"),
    };
    QCOMPARE(lister_exercices(d, "*.ZUM"), attendu);
    QVERIFY(lister_exercices(d + "absent/", "*.ZUM").isEmpty());
}

void tst_liste_exercices::liste_classe_options_data()
{
    QTest::addColumn<QString>("ligne1");
    QTest::addColumn<int>("son");
    QTest::addColumn<int>("impression");
    QTest::addRow("1...0: sound on, printing off") << "1                  0" << 1 << 0;
    QTest::addRow("0...1: sound off, printing on") << "0    1" << 0 << 1;
    QTest::addRow("11") << "11" << 1 << 1;
    QTest::addRow("empty line") << "" << 0 << 0;
    QTest::addRow("not digits") << "x y" << 0 << 0;
}

void tst_liste_exercices::liste_classe_options()
{
    QFETCH(QString, ligne1);
    QTemporaryDir tmp;
    const QString lst = tmp.filePath("ZUM_00.LST");
    ecrire(lst, ligne1 + "\r\n");
    const auto liste = lire_liste_classe(lst, tmp.path());
    QVERIFY(liste);
    QTEST(liste->option_son, "son");
    QTEST(liste->option_impression, "impression");
    QVERIFY(liste->entrees.isEmpty());
}

void tst_liste_exercices::liste_classe_entrees()
{
    QTemporaryDir tmp;
    const QString exos = tmp.path() + "/ZUM/";
    QVERIFY(QDir().mkpath(exos));
    ecrire(exos + "chat.zum", "Chats\r\n");
    ecrire(exos + "MOTS.ZUM", "Mots\r\n");
    ecrire(tmp.path() + "/X.ZUM", "Dehors\r\n");
    const QString lst = tmp.filePath("ZUM_03.LST");
    ecrire(lst,
           QStringList { "1 0",
                         entree("Mots", "MOTS.ZUM"),
                         entree("Absent", "ABSENT.ZUM"),
                         entree("Chats", "CHAT.ZUM"), // file in small letters
                         entree("Dehors", "../X.ZUM"),
                         entree("Dehors", "..\\X.ZUM"),
                         entree("Dossier", "ZUM/MOTS.ZUM"),
                         "",
                         "court" }
                   .join("\r\n")
               + "\r\n");
    const auto liste = lire_liste_classe(lst, exos);
    QVERIFY(liste);
    QCOMPARE(liste->option_son, 1);
    QCOMPARE(liste->option_impression, 0);
    QCOMPARE(liste->entrees, (QStringList { entree("Chats", "CHAT.ZUM"), entree("Mots", "MOTS.ZUM") }));

    QVERIFY(!lire_liste_classe(tmp.filePath("ABSENT.LST"), exos));
}

QTEST_GUILESS_MAIN(tst_liste_exercices)
#include "tst_liste_exercices.moc"
