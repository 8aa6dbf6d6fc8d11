// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "groups/liste_exercices.h"

#include "platform/cp1252.h"
#include "platform/fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

class tst_liste_exercices : public QObject {
    Q_OBJECT
private slots:
    void ligne_de_liste_data();
    void ligne_de_liste();
    void lister();
    void noms_sans_entree_data();
    void noms_sans_entree();
    void liste_classe_options_data();
    void liste_classe_options();
    void liste_classe_entrees();
    void liste_classe_une_fois_chaque_fichier();
};

void tst_liste_exercices::ligne_de_liste_data()
{
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("ligne");
    const QString long_titre = QStringLiteral("Les capitales des pays de l'Union européenne et d'ailleurs");
    QTest::addRow("title over 45 cut")
        << long_titre << "capitale.zum" << long_titre.left(45) + "CAPITALE.ZUM";
    QTest::addRow("quoted title unquoted") << "\"Les animaux\""
                                           << "ANIMAUX.ZUM" << entree("Les animaux", "ANIMAUX.ZUM");
    QTest::addRow("quotes inside removed") << "Le \"bon\" mot"
                                           << "Mot.Zum" << entree("Le bon mot", "MOT.ZUM");
    QTest::addRow("empty title") << ""
                                 << "a.zum" << entree("", "A.ZUM");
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
    // Bytes that are no text are no exercise: a picture, a UTF-16 title. A UTF-8 signature is
    // not part of a title.
    {
        QFile png(d + "PNG.ZUM");
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        QFile utf16(d + "UTF16.ZUM");
        QVERIFY(utf16.open(QIODevice::WriteOnly));
        utf16.write(QByteArray("\xff\xfeT\0i\0t\0r\0e\0\r\0\n\0", 16));
        QFile signe(d + "SIGNE.ZUM");
        QVERIFY(signe.open(QIODevice::WriteOnly));
        signe.write("\xEF\xBB\xBFSigne\r\na|b\r\n");
    }

    const QStringList attendu {
        entree("", "VIDE.ZUM"),
        entree("animaux", "A.ZUM"), // same title without regard to case: by file name
        entree("Animaux", "B.ZUM"),
        entree(QStringLiteral("Été"), "ETE.ZUM"),
        entree("etoiles", "ETOILE.ZUM"),
        entree("Signe", "SIGNE.ZUM"),
        entree(QStringLiteral("Zèbres et chevaux"), "ZEBRE.ZUM"),
    };
    QCOMPARE(lister_exercices(d, "*.ZUM"), attendu);
    QVERIFY(lister_exercices(d + "absent/", "*.ZUM").isEmpty());
}

// A file whose capitalised name cannot be written in a list, or leads to no file or to another
// one, gets no entry: a pupil could never open it through one. Each is counted once.
void tst_liste_exercices::noms_sans_entree_data()
{
    QTest::addColumn<QStringList>("noms");
    QTest::addColumn<QStringList>("offerts");
    QTest::addColumn<int>("mis_de_cote");
    QTest::addRow("plain names") << QStringList { "chat.zum", "OURS.ZUM" }
                                 << QStringList { "CHAT.ZUM", "OURS.ZUM" } << 0;
    QTest::addRow("accented letter with a capital in Windows-1252")
        << QStringList { QString::fromUtf8("été.zum") } << QStringList { QString::fromUtf8("ÉTÉ.ZUM") } << 0;
    QTest::addRow("sharp s becomes SS and finds nothing")
        << QStringList { QString::fromUtf8("straße.zum"), "A.ZUM" } << QStringList { "A.ZUM" } << 1;
    QTest::addRow("characters Windows-1252 lacks")
        << QStringList { QString::fromUtf8("熊猫.ZUM"), QString::fromUtf8("ŁÓDŹ.ZUM") } << QStringList() << 2;
    // Both would be listed as ABC.ZUM, which opens the capitalised one.
    QTest::addRow("two spellings of one name")
        << QStringList { "abc.zum", "ABC.ZUM" } << QStringList { "ABC.ZUM" } << 1;
}

void tst_liste_exercices::noms_sans_entree()
{
    QFETCH(QStringList, noms);
    QTemporaryDir tmp;
    for (const QString& n : noms)
        ecrire(tmp.filePath(n), "Titre\r\n");
    int mis_de_cote = -1;
    QStringList offerts;
    for (const QString& e : lister_exercices(tmp.path(), "*.ZUM", &mis_de_cote))
        offerts << nom_fichier_entree(e);
    QTEST(offerts, "offerts");
    QTEST(mis_de_cote, "mis_de_cote");
    // Every entry offered finds its own file again.
    const fichiers::Instantane dossier(tmp.path());
    for (const QString& n : offerts)
        QVERIFY(QFileInfo::exists(dossier.chercher(n)));
}

void tst_liste_exercices::liste_classe_options_data()
{
    QTest::addColumn<QString>("ligne1");
    QTest::addColumn<int>("son");
    QTest::addColumn<int>("impression");
    QTest::addRow("1...0: sound on, printing off") << "1                  0" << 1 << 0;
    QTest::addRow("0...1: sound off, printing on") << "0    1" << 0 << 1;
    QTest::addRow("11") << "11" << 1 << 1;
    QTest::addRow("blanks at the ends") << " 10 " << 1 << 0;
    // Read as Windows-1252, the UTF-8 signature of a list saved by another editor.
    QTest::addRow("UTF-8 signature skipped") << QString::fromUtf8("\u00EF\u00BB\u00BF10") << 1 << 0;
    // No option line: the options of a group without a list, as the settings window shows them.
    QTest::addRow("empty line: a group's defaults") << "" << 1 << 1;
    QTest::addRow("not digits: a group's defaults") << "x y" << 1 << 1;
    QTest::addRow("one end not a digit: a group's defaults") << "x0" << 1 << 1;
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
        QStringList { "1 0", entree("Mots", "MOTS.ZUM"), entree("Absent", "ABSENT.ZUM"),
            entree("Chats", "CHAT.ZUM"), // file in small letters
            entree("Dehors", "../X.ZUM"), entree("Dehors", "..\\X.ZUM"), entree("Dossier", "ZUM/MOTS.ZUM"),
            "", "court" }
                .join("\r\n")
            + "\r\n");
    const auto liste = lire_liste_classe(lst, exos);
    QVERIFY(liste);
    QCOMPARE(liste->option_son, 1);
    QCOMPARE(liste->option_impression, 0);
    QCOMPARE(liste->entrees, (QStringList { entree("Chats", "CHAT.ZUM"), entree("Mots", "MOTS.ZUM") }));

    QVERIFY(!lire_liste_classe(tmp.filePath("ABSENT.LST"), exos));
}

// A list edited by hand may name a file twice, or under a name that finds no file (a list
// written when the file was offered under its capitals): each file is offered once, and only
// through an entry that opens it.
void tst_liste_exercices::liste_classe_une_fois_chaque_fichier()
{
    QTemporaryDir tmp;
    const QString exos = tmp.path() + "/ZUM/";
    QVERIFY(QDir().mkpath(exos));
    ecrire(exos + "CHAT.ZUM", "Chats\r\n");
    ecrire(exos + "MOTS.ZUM", "Mots\r\n");
    ecrire(exos + QString::fromUtf8("straße.zum"), "Rues\r\n");
    const QString lst = tmp.filePath("ZUM_03.LST");
    ecrire(lst,
        QStringList { "11", entree("Chats", "CHAT.ZUM"), entree("Mots", "MOTS.ZUM"),
            entree("Chats", "CHAT.ZUM"), entree("Les chats", "chat.zum"), entree("Rues", "STRASSE.ZUM"),
            entree("Rues", "??.ZUM") }
                .join("\r\n")
            + "\r\n");
    const auto liste = lire_liste_classe(lst, exos);
    QVERIFY(liste);
    QCOMPARE(liste->entrees, (QStringList { entree("Chats", "CHAT.ZUM"), entree("Mots", "MOTS.ZUM") }));
}

QTEST_GUILESS_MAIN(tst_liste_exercices)
#include "tst_liste_exercices.moc"
