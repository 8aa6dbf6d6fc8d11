// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "results/ligne_resultat.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_ligne_resultat : public QObject {
    Q_OBJECT
private slots:
    void ligne_data();
    void ligne();
    void ajout_cree_puis_ajoute();
    void ajout_dossier_absent();
    void en_mots_data();
    void en_mots();
};

void tst_ligne_resultat::ligne_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QList<int>>("nombres");
    QTest::addColumn<QString>("attendu");

    // Fifty characters, five more than the title field holds.
    const QString titre50 = QStringLiteral("abcdefghij").repeated(5);
    // The layout: date, pipe at column 9, title padded or cut to 45 characters, pipe at 55, then
    // five counts right-aligned in four characters, each followed by a pipe. "Eau" plus 42 spaces
    // fills the 45 characters.
    QTest::addRow("titre court") << "24-01-05"
                                 << "Eau" << QList<int> { 12, 12, 0, 0, 40 }
                                 << "24-01-05|Eau" + QString(42, QLatin1Char(' '))
            + "|  12|  12|   0|   0|  40|";
    QTest::addRow("titre de 50 coupe a 45") << "24-01-05" << titre50 << QList<int> { 1, 2, 3, 4, 5 }
                                            << "24-01-05|" + titre50.left(45) + "|   1|   2|   3|   4|   5|";
    // Above four digits the field holds its largest value, not the last four digits.
    QTest::addRow("17 et 12345") << "25-03-02"
                                 << "Capitales" << QList<int> { 24, 17, 1, 2, 12345 }
                                 << "25-03-02|Capitales" + QString(36, QLatin1Char(' '))
            + "|  24|  17|   1|   2|9999|";
    const QString eau = "24-01-05|Eau" + QString(42, QLatin1Char(' '));
    QTest::addRow("9998") << "24-01-05"
                          << "Eau" << QList<int> { 9998, 9998, 9998, 9998, 9998 }
                          << eau + "|9998|9998|9998|9998|9998|";
    QTest::addRow("9999") << "24-01-05"
                          << "Eau" << QList<int> { 9999, 9999, 9999, 9999, 9999 }
                          << eau + "|9999|9999|9999|9999|9999|";
    // Each count is capped on its own: 10000 becomes 9999 while 12 stays 12.
    QTest::addRow("10000") << "24-01-05"
                           << "Eau" << QList<int> { 10000, 12, 10000, 10000, 10000 }
                           << eau + "|9999|  12|9999|9999|9999|";
    QTest::addRow("12345 erreurs") << "24-01-05"
                                   << "Eau" << QList<int> { 12, 12, 0, 12345, 40 }
                                   << eau + "|  12|  12|   0|9999|  40|";
    QTest::addRow("titre vide, 4 chiffres")
        << "25-12-31"
        << "" << QList<int> { 9999, 1000, 0, 0, 0 }
        << "25-12-31|" + QString(45, QLatin1Char(' ')) + "|9999|1000|   0|   0|   0|";
    // CR and LF each become a space: "a  b" is 4 characters, plus 41 spaces makes 45.
    QTest::addRow("saut de ligne dans le titre")
        << "25-12-31"
        << "a\r\nb" << QList<int> { 0, 0, 0, 0, 0 }
        << "25-12-31|a  b" + QString(41, QLatin1Char(' ')) + "|   0|   0|   0|   0|   0|";
}

void tst_ligne_resultat::ligne()
{
    QFETCH(QString, date);
    QFETCH(QString, titre);
    QFETCH(QList<int>, nombres);
    QFETCH(QString, attendu);
    const QString l = ligne_resultat(date, titre, nombres[0], nombres[1], nombres[2], nombres[3], nombres[4]);
    QCOMPARE(l, attendu);
    QCOMPARE(l.size(), longueur_ligne_resultat);
    // Columns are 1-based; the pipes must stay at the same places whatever the title and counts.
    for (int col : { 9, 55, 60, 65, 70, 75, 80 })
        QCOMPARE(l[col - 1], QLatin1Char('|'));
}

void tst_ligne_resultat::ajout_cree_puis_ajoute()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("ZUM_0312.DAT");
    const QString l1 = ligne_resultat("24-01-05", QStringLiteral("Élan"), 1, 1, 0, 0, 3);
    const QString l2 = ligne_resultat("24-01-06", "Fin", 2, 2, 0, 0, 4);
    QString erreur;
    QVERIFY(ajouter_resultat(chemin, l1, &erreur));
    QVERIFY(ajouter_resultat(chemin, l2, &erreur));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    // Each line is 80 bytes plus CR LF; the first call creates the file and the second appends to
    // it.
    QCOMPARE(octets.size(), 2 * 82);
    QCOMPARE(octets.mid(80, 2), QByteArray("\r\n"));
    QCOMPARE(octets.mid(162, 2), QByteArray("\r\n"));
    // Byte 9 is the first title byte, right after "24-01-05|", and É is stored as a single byte.
    QCOMPARE(static_cast<unsigned char>(octets[9]), 0xC9); // É in Windows-1252
    QVERIFY(octets.mid(82).startsWith("24-01-06|Fin"));
}

void tst_ligne_resultat::ajout_dossier_absent()
{
    QTemporaryDir dossier;
    QString erreur;
    // The folder does not exist, so nothing is created and erreur explains why.
    QVERIFY(!ajouter_resultat(dossier.filePath("absent/ZUM_0000.DAT"), "x", &erreur));
    QVERIFY(!erreur.isEmpty());
}

void tst_ligne_resultat::en_mots_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("attendu");
    // "25-12-31" becomes day, month name from the list, and 2000 plus the year. The padded title
    // is trimmed, and 9 found of 12 gives "9/12". The stored 9999 shows, not 12345.
    QTest::addRow("written line") << ligne_resultat("25-12-31", "Les | chats", 12, 9, 1, 3, 12345)
                                  << "31 décembre 2025 | Les | chats | 9/12 | 1 | 3 | 9999";
    // A "%1" inside the title is left as it is rather than filled in.
    QTest::addRow("title with a placeholder") << ligne_resultat("24-02-29", "100 %1 à lire", 5, 5, 0, 0, 7)
                                   << "29 février 2024 | 100 %1 à lire | 5/5 | 0 | 0 | 7";
    // A line the file holds but that cannot be read: its words alone.
    QTest::addRow("unreadable") << "25-13-40|Titre abîmé     |   x|"
                                << "25-13-40 Titre abîmé x";
}

void tst_ligne_resultat::en_mots()
{
    QFETCH(QString, ligne);
    QFETCH(QString, attendu);
    const QStringList mois = QStringLiteral(
        "janvier février mars avril mai juin juillet août septembre octobre novembre décembre")
                                 .split(QLatin1Char(' '));
    // %3 is the found count and %4 the first count, the total: ligne_resultat(…, 12, 9, …) shows
    // "9/12".
    QCOMPARE(ligne_en_mots(ligne, QStringLiteral("%1 | %2 | %3/%4 | %5 | %6 | %7"), mois), attendu);
}

QTEST_GUILESS_MAIN(tst_ligne_resultat)
#include "tst_ligne_resultat.moc"
