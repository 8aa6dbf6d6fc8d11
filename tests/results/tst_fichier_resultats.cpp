// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "results/fichier_resultats.h"
#include "results/ligne_resultat.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Passes 12 as the first count and zero as the third and fourth, so only the found count (second
// field) and the seconds vary between the lines the tests build.
QString ligne(const QString& date, const QString& titre, int trouvees = 0, int secondes = 0)
{
    return ligne_resultat(date, titre, 12, trouvees, 0, 0, secondes);
}

// Writes n lines, each followed by CR LF, and returns them in file order. The date is built from
// k: k=0 gives "20-01-01", k=25 gives "20-02-01" and k=300 gives "21-01-01". Up to k=3599 no two
// lines share a date. The found count is k%13, the seconds are k and the title is "Exercice k".
QStringList ecrire(const QString& chemin, int n)
{
    QStringList lignes;
    for (int k = 0; k < n; ++k)
        lignes << ligne(QStringLiteral("%1-%2-%3")
                            .arg(20 + k / 300)
                            .arg(1 + k / 25 % 12, 2, 10, QLatin1Char('0'))
                            .arg(1 + k % 25, 2, 10, QLatin1Char('0')),
            QStringLiteral("Exercice %1").arg(k), k % 13, k);
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    for (const QString& l : lignes)
        f.write(l.toLatin1() + "\r\n");
    return lignes;
}

// The lines as the file's bytes, and views of them.
struct EnOctets {
    QByteArrayList octets;
    // One view per line, pointing into the matching element of octets, so an EnOctets must outlive
    // every use of its views.
    QList<QByteArrayView> vues;
    explicit EnOctets(const QStringList& lignes)
    {
        for (const QString& l : lignes)
            octets << cp1252::encoder(l);
        // Iterating as const keeps the range-for from calling the non-const begin(), which may
        // detach the list.
        for (const QByteArray& o : std::as_const(octets))
            vues << QByteArrayView(o);
    }
};

// The same lines, whatever their order.
QStringList en_ordre(QStringList l)
{
    // Ascending QString order; comparing two lists this way checks that they hold the same lines
    // the same number of times, whatever their order.
    l.sort();
    return l;
}

} // namespace

class tst_fichier_resultats : public QObject {
    Q_OBJECT
private slots:
    void tri_data();
    void tri();
    void tri_comme_un_tri_de_reference();
    void cinq_cents_au_plus();
    void lecture_en_octets();
    void effacer_garde_les_lignes_cachees();
    void tout_effacer_laisse_un_fichier_vide();
    void reecriture_impossible();
    void effacer_par_contenu_data();
    void effacer_par_contenu();
    void fichier_absent();
    void annuler_un_effacement_data();
    void annuler_un_effacement();
};

// Columns are 1-based, and the key is the text from that column to the end of the line. A result
// line has pipes at columns 9, 55, 60, 65, 70, 75 and 80. So column 10 starts the title, 61 the
// found count and 76 the seconds. Each count is right-aligned in four characters, so descending
// byte order is descending number order.
void tst_fichier_resultats::tri_data()
{
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QStringList>("attendu");

    const QString a = ligne("24-01-05", "Bateaux", 9, 40), b = ligne("25-03-02", "Animaux", 100, 7),
                  c = ligne("24-12-31", "Zoo", 12, 300);
    // b (25-03-02) before c (24-12-31) before a (24-01-05).
    QTest::addRow("dates, la plus recente d'abord")
        << QStringList { a, b, c } << 1 << QStringList { b, c, a };
    QTest::addRow("titres") << QStringList { a, b, c } << 10 << QStringList { c, a, b };
    QTest::addRow("paires trouvees 100, 12, 9") << QStringList { a, b, c } << 61 << QStringList { b, c, a };
    QTest::addRow("secondes 300, 40, 7") << QStringList { a, b, c } << 76 << QStringList { c, a, b };
    // A key that is the start of a longer one sorts after it: "ab" after "abc" and "abd", and "a"
    // last.
    QTest::addRow("debut d'une cle plus longue")
        << QStringList { "ab", "abc", "a", "abd", "b" } << 1 << QStringList { "b", "abd", "abc", "ab", "a" };
    // "24-01-05" ends before column 10, so its key is empty and it sorts last. "X" falls between
    // "Zoo..." and "Bateaux...".
    QTest::addRow("lignes plus courtes que la colonne") << QStringList { "24-01-05", a, "24-01-05|X",
        c } << 10 << QStringList { c, "24-01-05|X", a, "24-01-05" };
    // In UTF-16 "€" is above "é", so a plain QString comparison would put it first. The expected
    // order follows the Windows-1252 bytes, where é is above €.
    QTest::addRow("codes Windows-1252: euro avant e accent") << QStringList { QStringLiteral("é"),
        QStringLiteral("€"), "z" } << 1 << QStringList { QStringLiteral("é"), QStringLiteral("€"), "z" };
    // Uppercase letters have lower codes than lowercase ones, so lowercase keys come first in
    // descending order.
    QTest::addRow("majuscules avant minuscules")
        << QStringList { "a", "B", "b", "A" } << 1 << QStringList { "b", "a", "B", "A" };
    QTest::addRow("une ligne") << QStringList { a } << 1 << QStringList { a };
    QTest::addRow("aucune ligne") << QStringList {} << 1 << QStringList {};
    // Equal keys are all kept; none is merged or dropped.
    QTest::addRow("cles egales, deux fois")
        << QStringList { "x|1", "y|2", "x|1", "y|2" } << 1 << QStringList { "y|2", "y|2", "x|1", "x|1" };
}

void tst_fichier_resultats::tri()
{
    QFETCH(QStringList, lignes);
    QFETCH(int, colonne);
    QFETCH(QStringList, attendu);
    // trier_liste has a QString overload and a byte-view overload; both must give the expected
    // order.
    QCOMPARE(trier_liste(lignes, colonne), attendu);
    // On the file's bytes the order is the same, equal keys included.
    const EnOctets o(lignes);
    QCOMPARE(en_texte(trier_liste(o.vues, colonne)), attendu);
}

// The sort is not stable, so only the keys are compared: they must come out in descending
// byte order, and no line may be lost or doubled.
void tst_fichier_resultats::tri_comme_un_tri_de_reference()
{
    // A fixed seed makes every run draw the same lines.
    QRandomGenerator hasard(1234);
    for (int n = 0; n < 60; ++n) {
        QStringList lignes;
        for (int k = 0; k < n; ++k) {
            QString l;
            const int longueur = int(hasard.bounded(6));
            for (int c = 0; c < longueur; ++c)
                l += QChar(u"ab |9"[hasard.bounded(5)]);
            lignes << l;
        }
        for (int colonne : { 1, 2, 4 }) {
            const QStringList triees = trier_liste(lignes, colonne);
            QStringList cles, attendues;
            for (const QString& l : triees)
                cles << l.mid(colonne - 1);
            for (const QString& l : lignes)
                attendues << l.mid(colonne - 1);
            // Every character is ASCII, so QString order is the same as byte order here.
            std::sort(attendues.begin(), attendues.end(), std::greater<QString>());
            QCOMPARE(cles, attendues);
            QCOMPARE(en_ordre(triees), en_ordre(lignes));
            const EnOctets o(lignes);
            // Compared with triees exactly, not as a multiset: the byte overload must also place
            // equal-key lines in the same order as the QString overload.
            QCOMPARE(en_texte(trier_liste(o.vues, colonne)), triees);
        }
    }
}

void tst_fichier_resultats::cinq_cents_au_plus()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("ZUM_0101.DAT");
    const QStringList ecrites = ecrire(chemin, 600);
    // An empty optional would mean the file could not be read; all 600 lines must come back in
    // file order.
    const auto lues = lire_resultats(chemin);
    QVERIFY(lues);
    QCOMPARE(*lues, ecrites);
    QStringList cachees;
    // The third argument receives the lines the list does not show.
    const QStringList liste = trier_liste(*lues, 1, &cachees);
    QCOMPARE(liste.size(), 500);
    QCOMPARE(cachees, ecrites.mid(500));
    // The list holds the first 500 lines of the file.
    QCOMPARE(en_ordre(liste), en_ordre(ecrites.mid(0, 500)));
}

// The window's reader: the same lines as lire_resultats, as views of the bytes read once, and
// the lines beyond the 500th left as bytes.
void tst_fichier_resultats::lecture_en_octets()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("ZUM_0101.DAT");
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Five lines: CR LF, a bare LF and a bare CR each end a line, the empty line between two CR LF
    // counts, and the last line counts without an ending. The non-ASCII bytes check that the text
    // conversion matches lire_resultats.
    f.write("24-01-05|\x80 \xe9t\xe9\r\n\r\nlf seul\ncr seul\rsans fin");
    f.close();
    const auto lu = lire_octets_resultats(chemin);
    QVERIFY(lu);
    QCOMPARE(lu->lignes.size(), 5);
    for (QByteArrayView l : lu->lignes)
        QVERIFY(l.data() >= lu->octets.constData() && l.data() + l.size() <= lu->octets.constEnd());
    QCOMPARE(en_texte(lu->lignes), *lire_resultats(chemin));
    // A file that does not exist gives an empty optional.
    QVERIFY(!lire_octets_resultats(dossier.filePath("ZUM_0102.DAT")));

    // Opening WriteOnly truncates, so the 600 lines replace the five above.
    const QStringList ecrites = ecrire(chemin, 600);
    const auto grand = lire_octets_resultats(chemin);
    QVERIFY(grand);
    QList<QByteArrayView> cachees;
    const QList<QByteArrayView> liste = trier_liste(grand->lignes, 1, &cachees);
    QCOMPARE(liste.size(), 500);
    QCOMPARE(en_texte(cachees), ecrites.mid(500));
    QCOMPARE(en_texte(liste), trier_liste(ecrites, 1));
}

void tst_fichier_resultats::effacer_garde_les_lignes_cachees()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("ZUM_0101.DAT");
    const QStringList ecrites = ecrire(chemin, 600);
    QStringList cachees;
    // Sorted by seconds (column 76). Line k has k seconds and the list holds k from 0 to 499,
    // highest first. Index 17 is therefore the line "Exercice 482".
    const QStringList liste = trier_liste(*lire_resultats(chemin), 76, &cachees);
    const QString effacee = liste.at(17);
    QString erreur;
    qsizetype reste = -1;
    // The line is given as Latin-1 bytes, as ecrire wrote it. reste receives the number of lines
    // left in the file.
    QVERIFY2(effacer_lignes_resultats(chemin, { effacee.toLatin1() }, &erreur, &reste), qPrintable(erreur));

    // The lines past the 500 the list shows are still there, after the others, in their order.
    QStringList attendues = ecrites;
    attendues.removeOne(effacee);
    QCOMPARE(reste, 599);
    QCOMPARE(lire_resultats(chemin), std::optional<QStringList>(attendues));
    // The 100 hidden lines move up one place, from index 500 to index 499, and keep their order.
    QCOMPARE(lire_resultats(chemin)->mid(499), ecrites.mid(500));
}

void tst_fichier_resultats::tout_effacer_laisse_un_fichier_vide()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("ZUM_0101.DAT");
    QByteArrayList toutes;
    for (const QString& l : ecrire(chemin, 3))
        toutes << l.toLatin1();
    QVERIFY(effacer_lignes_resultats(chemin, toutes));
    QVERIFY(QFileInfo::exists(chemin));
    // Deleting every line truncates the file to zero bytes rather than removing it.
    QCOMPARE(QFileInfo(chemin).size(), 0);
    // An empty file reads as an empty list, not as an empty optional as in fichier_absent.
    QCOMPARE(lire_resultats(chemin), std::optional<QStringList>(QStringList {}));
}

void tst_fichier_resultats::reecriture_impossible()
{
    QTemporaryDir dossier;
    QString erreur;
    // The parent folder does not exist, so the rewrite must fail and explain why in erreur.
    QVERIFY(!effacer_lignes_resultats(dossier.filePath("absent/ZUM_0101.DAT"), { "a" }, &erreur));
    QVERIFY(!erreur.isEmpty());
}

void tst_fichier_resultats::fichier_absent()
{
    QTemporaryDir dossier;
    QVERIFY(!lire_resultats(dossier.filePath("ZUM_0101.DAT")));
}

// Each chosen line removes one line of the same bytes, the earliest; the rest keeps its order.
void tst_fichier_resultats::effacer_par_contenu_data()
{
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<QByteArrayList>("choisies");
    QTest::addColumn<QByteArray>("apres");
    QTest::addColumn<qsizetype>("restantes");
    QTest::addRow("une ligne") << QByteArray("a\r\nb\r\nc\r\n") << QByteArrayList { "b" }
                               << QByteArray("a\r\nc\r\n") << qsizetype(2);
    // Only the first "a" goes; the later one stays after y.
    QTest::addRow("un double sur deux") << QByteArray("x\r\na\r\ny\r\na\r\n") << QByteArrayList { "a" }
                                        << QByteArray("x\r\ny\r\na\r\n") << qsizetype(3);
    QTest::addRow("les deux doubles") << QByteArray("a\r\ny\r\na\r\n") << QByteArrayList { "a", "a" }
                                      << QByteArray("y\r\n") << qsizetype(1);
    // A chosen line the file no longer holds is skipped, and the other one is still deleted.
    QTest::addRow("deja effacee ailleurs") << QByteArray("a\r\nb\r\n") << QByteArrayList { "z", "b" }
                                           << QByteArray("a\r\n") << qsizetype(1);
    QTest::addRow("octets Windows-1252") << QByteArray("\xE9t\xE9\r\n\x80\r\n") << QByteArrayList { "\x80" }
                                         << QByteArray("\xE9t\xE9\r\n") << qsizetype(1);
    // Lines ending in a bare LF, or with no ending, are written back with CR LF.
    QTest::addRow("fins LF et derniere coupee") << QByteArray("a\nb\nc") << QByteArrayList { "b" }
                                                << QByteArray("a\r\nc\r\n") << qsizetype(2);
    QTest::addRow("tout") << QByteArray("a\r\nb\r\n") << QByteArrayList { "b", "a" } << QByteArray()
                          << qsizetype(0);
    QTest::addRow("aucune") << QByteArray("a\r\nb\r\n") << QByteArrayList {} << QByteArray("a\r\nb\r\n")
                            << qsizetype(2);
    // The lines that are kept must come back with their exact bytes, and the empty line is kept
    // and counted.
    QTest::addRow("octets sans caractere en Windows-1252 gardes")
        << QByteArray("x\x81\x8d\r\ny\x9d\r\n\r\n") << QByteArrayList { "y\x9d" }
        << QByteArray("x\x81\x8d\r\n\r\n") << qsizetype(2);
}

void tst_fichier_resultats::effacer_par_contenu()
{
    QFETCH(QByteArray, avant);
    QFETCH(QByteArrayList, choisies);
    QFETCH(QByteArray, apres);
    QFETCH(qsizetype, restantes);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("ZUM_0101.DAT");
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(avant);
    f.close();
    QString erreur;
    qsizetype reste = -1;
    // A false return puts its message in erreur, which QVERIFY2 then shows.
    QVERIFY2(effacer_lignes_resultats(chemin, choisies, &erreur, &reste), qPrintable(erreur));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), apres);
    QCOMPARE(reste, restantes);
    // Nothing but the file is left in the folder: no lock, no temporary file.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "ZUM_0101.DAT" });
}

// The lines put back at their places; what others wrote between the deletion and its undo
// (given as the file they left, or no file) stays as they left it.
void tst_fichier_resultats::annuler_un_effacement_data()
{
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<QByteArrayList>("choisies");
    // An empty value means nobody touched the file; "-" means the file was removed; any other
    // value is the file another writer left.
    QTest::addColumn<QByteArray>("ailleurs");
    QTest::addColumn<QByteArray>("apres");
    QTest::addRow("rien entre-temps") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << QByteArrayList { "b", "d" } << QByteArray()
                                      << QByteArray("a\r\nb\r\nc\r\nd\r\n");
    // b goes back between a and c, and the e added meanwhile stays last.
    QTest::addRow("lignes ajoutees ailleurs") << QByteArray("a\r\nb\r\nc\r\n") << QByteArrayList { "b" }
                                              << QByteArray("a\r\nc\r\ne\r\n") << QByteArray("a\r\nb\r\nc\r\ne\r\n");
    // c was deleted meanwhile, so the file ends after b.
    QTest::addRow("ligne effacee ailleurs") << QByteArray("a\r\nb\r\nc\r\n") << QByteArrayList { "b" }
                                            << QByteArray("a\r\n") << QByteArray("a\r\nb\r\n");
    QTest::addRow("doubles") << QByteArray("a\r\nx\r\na\r\n") << QByteArrayList { "a" } << QByteArray()
                             << QByteArray("a\r\nx\r\na\r\n");
    // The deletion removed the first "a". Another writer then left "x a", and the undo puts the
    // lost "a" back in first place.
    QTest::addRow("un double ajoute ailleurs") << QByteArray("a\r\nx\r\n") << QByteArrayList { "a" }
                                               << QByteArray("x\r\na\r\n") << QByteArray("a\r\nx\r\na\r\n");
    // With the file gone, the undo creates it holding only the lines it restores.
    QTest::addRow("fichier supprime ailleurs") << QByteArray("a\r\nb\r\n") << QByteArrayList { "b" }
                                               << QByteArray("-") << QByteArray("b\r\n");
}

void tst_fichier_resultats::annuler_un_effacement()
{
    QFETCH(QByteArray, avant);
    QFETCH(QByteArrayList, choisies);
    QFETCH(QByteArray, ailleurs);
    QFETCH(QByteArray, apres);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("ZUM_0101.DAT");
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(avant);
    f.close();
    LignesEffacees trace;
    // The error and count outputs can be null; trace receives what the undo needs.
    QVERIFY(effacer_lignes_resultats(chemin, choisies, nullptr, nullptr, &trace));
    if (ailleurs == "-") {
        QVERIFY(QFile::remove(chemin));
    } else if (!ailleurs.isEmpty()) {
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ailleurs);
        f.close();
    }
    QString erreur;
    QVERIFY2(annuler_effacement(chemin, trace, &erreur), qPrintable(erreur));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), apres);
}

QTEST_GUILESS_MAIN(tst_fichier_resultats)
#include "tst_fichier_resultats.moc"
