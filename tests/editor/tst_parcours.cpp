// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "editor/parcours.h"
#include "droits_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <unistd.h>

#include "arborescence.h"

// Each private slot runs as a QtTest test, and a slot ending in _data supplies the named rows that
// the slot of the same stem runs once per row.
class tst_parcours : public QObject {
    Q_OBJECT
private slots:
    void motifs_data();
    void motifs();
    void fichiers_filtres_data();
    void fichiers_filtres();
    void sous_dossiers();
    void chaine_data();
    void chaine();
    void lecteur_de_data();
    void lecteur_de();
    void lecteurs();
    void dossier_depart_data();
    void dossier_depart();
    void dossier_depart_non_inscriptible();
};

// The filter is split on semicolons, each piece is trimmed and empty pieces are dropped; if
// nothing is left the result is the single pattern "*", so " ; ; " gives three blank pieces, all
// dropped, and ends as "*".
void tst_parcours::motifs_data()
{
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<QStringList>("attendu");
    QTest::addRow("empty") << "" << QStringList { "*" };
    QTest::addRow("blanks only") << "   " << QStringList { "*" };
    QTest::addRow("trimmed") << "  *.ZUM  " << QStringList { "*.ZUM" };
    QTest::addRow("two patterns") << "*.zum; *.txt" << QStringList { "*.zum", "*.txt" };
    QTest::addRow("empty pieces dropped") << "a;; ;b;" << QStringList { "a", "b" };
    QTest::addRow("separators only") << " ; ; " << QStringList { "*" };
}

void tst_parcours::motifs()
{
    QFETCH(QString, filtre);
    QFETCH(QStringList, attendu);
    QCOMPARE(parcours::motifs(filtre), attendu);
}

// Expected lists come in case-insensitive name order whatever the pattern order, so "a.zum"
// precedes "B.ZUM"; the hidden ".cache.zum" and the folder "dossier.zum" never appear, and the
// malformed "[" matches nothing rather than failing.
void tst_parcours::fichiers_filtres_data()
{
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<QStringList>("attendu");
    QTest::addRow("pattern without regard to case") << "*.ZUM" << QStringList { "a.zum", "B.ZUM" };
    QTest::addRow("empty filter: every file") << "" << QStringList { "a.zum", "B.ZUM", "c.txt", "Notes.TXT" };
    QTest::addRow("blanks around") << "  *.txt " << QStringList { "c.txt", "Notes.TXT" };
    QTest::addRow("two patterns, one order")
        << "*.txt;*.zum" << QStringList { "a.zum", "B.ZUM", "c.txt", "Notes.TXT" };
    QTest::addRow("question mark") << "?.zum" << QStringList { "a.zum", "B.ZUM" };
    QTest::addRow("exact name") << "notes.txt" << QStringList { "Notes.TXT" };
    QTest::addRow("nothing matches") << "*.doc" << QStringList {};
    QTest::addRow("broken bracket") << "[" << QStringList {};
}

void tst_parcours::fichiers_filtres()
{
    QFETCH(QString, filtre);
    QFETCH(QStringList, attendu);
    QTemporaryDir tmp;
    // Entries ending in a slash are expected back as folders, not files; giving "B.ZUM" before
    // "a.zum" here keeps the expected order from being a copy of this list.
    const QString d = peupler(
        tmp.path() + "/d", { "B.ZUM", "a.zum", "c.txt", "Notes.TXT", ".cache.zum", "dossier.zum/" });
    QCOMPARE(parcours::fichiers_filtres(d, filtre), attendu);
    // A folder that does not exist gives an empty list rather than an error.
    QCOMPARE(parcours::fichiers_filtres(tmp.path() + "/absent", filtre), QStringList {});
}

void tst_parcours::sous_dossiers()
{
    QTemporaryDir tmp;
    // The plain file and the hidden ".cache" are left out, and the names come back with "A" before
    // "b" regardless of case and "Été" after both.
    const QString d = peupler(tmp.path() + "/d", { "b/", "A/", ".cache/", "Été/", "fichier.txt" });
    QCOMPARE(parcours::sous_dossiers(d), (QStringList { "A", "b", "Été" }));
    QCOMPARE(parcours::sous_dossiers(tmp.path() + "/absent"), QStringList {});
}

// Each expected list runs from the root down to the folder, one entry per level, once a trailing
// slash is dropped and ".." resolved: "/a/b/../c" becomes "/a/c", giving "/", "/a" and "/a/c".
void tst_parcours::chaine_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QStringList>("attendu");
    QTest::addRow("root") << "/" << QStringList { "/" };
    QTest::addRow("two levels") << "/a/b" << QStringList { "/", "/a", "/a/b" };
    QTest::addRow("final slash") << "/a/b/" << QStringList { "/", "/a", "/a/b" };
    QTest::addRow("dot dot") << "/a/b/../c" << QStringList { "/", "/a", "/a/c" };
}

void tst_parcours::chaine()
{
    QFETCH(QString, dossier);
    QFETCH(QStringList, attendu);
    QCOMPARE(parcours::chaine(dossier), attendu);
}

// The expected index is the drive whose root holds the folder at a whole path component, the most
// specific winning: "/media/cle/listes" goes to 2 though "/" also holds it, while "/home/profx"
// only shares text with "/home/prof" and falls to "/" at 1.
void tst_parcours::lecteur_de_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<int>("attendu");
    QTest::addRow("inside home") << "/home/prof/ecole" << 0;
    QTest::addRow("home itself") << "/home/prof" << 0;
    QTest::addRow("beside home") << "/home/profx" << 1;
    QTest::addRow("on the key") << "/media/cle/listes" << 2;
    QTest::addRow("root") << "/" << 1;
}

void tst_parcours::lecteur_de()
{
    QFETCH(QString, dossier);
    QFETCH(int, attendu);
    const QList<parcours::Lecteur> l { { "/home/prof", {}, true }, { "/", {}, false },
        { "/media/cle", "CLE", false } };
    QCOMPARE(parcours::lecteur_de(l, dossier), attendu);
    // With no drives at all, -1 means no match.
    QCOMPARE(parcours::lecteur_de({}, dossier), -1);
}

void tst_parcours::lecteurs()
{
    QTemporaryDir tmp;
    const QString maison = peupler(tmp.path() + "/prof", {});
    const QList<parcours::Lecteur> l = parcours::lecteurs(maison);
    // Whatever drives the test machine has, the home folder comes first and is the only one
    // flagged home, and the rest must be existing folders outside /proc and /sys.
    QVERIFY(!l.isEmpty());
    QCOMPARE(l.first().racine, maison);
    QVERIFY(l.first().maison);
    for (const parcours::Lecteur& v : l.mid(1)) {
        QVERIFY2(QFileInfo(v.racine).isDir(), qPrintable(v.racine));
        QVERIFY(!v.maison);
        QVERIFY2(!v.racine.startsWith("/proc") && !v.racine.startsWith("/sys"), qPrintable(v.racine));
    }
    // A home folder that is gone is no place to start from.
    const QList<parcours::Lecteur> sans = parcours::lecteurs(tmp.path() + "/absent");
    QVERIFY(std::none_of(sans.cbegin(), sans.cend(), [](const parcours::Lecteur& v) { return v.maison; }));
}

void tst_parcours::dossier_depart_data()
{
    // Folders of the bench: "exercices", "maison", "maison/zum" (the caption says ZUM),
    // "courant"; each row removes some of them or replaces one by a file.
    QTest::addColumn<bool>("ouverture");
    // Each entry names a bench folder to delete; a "=file" suffix puts a plain file of the same
    // name in its place.
    QTest::addColumn<QStringList>("absents");
    QTest::addColumn<QString>("attendu");
    // Opening prefers the exercise folder, then the current folder, then home; importing prefers
    // the subfolder of home named like the caption, then home, then current, and with neither home
    // nor current the answer is "/".
    QTest::addRow("open: the exercise folder") << true << QStringList {} << "exercices";
    QTest::addRow("open: no exercise folder") << true << QStringList { "exercices" } << "courant";
    QTest::addRow("open: no current folder either")
        << true << QStringList { "exercices", "courant" } << "maison";
    QTest::addRow("import: found without regard to case") << false << QStringList {} << "maison/zum";
    QTest::addRow("import: no import folder") << false << QStringList { "maison/zum" } << "maison";
    QTest::addRow("import: a file of that name") << false << QStringList { "maison/zum=file" } << "maison";
    QTest::addRow("import: no home folder") << false << QStringList { "maison" } << "courant";
    QTest::addRow("nothing left") << false << QStringList { "maison", "courant" } << "/";
}

void tst_parcours::dossier_depart()
{
    QFETCH(bool, ouverture);
    QFETCH(QStringList, absents);
    QFETCH(QString, attendu);
    QTemporaryDir tmp;
    const QString b = tmp.path() + QLatin1Char('/');
    for (const char* d : { "exercices", "maison", "maison/zum", "courant" })
        creer_dossier(b + d);
    for (const QString& a : absents) {
        // The part before "=" is the path; removing "maison" recursively takes "maison/zum" with
        // it.
        const QString nom = a.section('=', 0, 0);
        QVERIFY(QDir(b + nom).removeRecursively());
        if (a.endsWith("=file"))
            creer_fichier(b + nom);
    }
    const QString obtenu
        = parcours::dossier_depart(ouverture, b + "exercices/", "ZUM", b + "maison", b + "courant");
    QCOMPARE(obtenu, attendu == "/" ? attendu : parcours::normaliser(b + attendu));
    // The writable test leaves nothing behind.
    if (attendu != "/")
        QVERIFY(!QFileInfo::exists(parcours::normaliser(b + attendu) + "/~essai.tmp"));
}

// Folders that exist but lack the owner's write bit are passed over: opening falls back to
// "courant" and importing to "maison", the import folder here being spelled in capitals.
void tst_parcours::dossier_depart_non_inscriptible()
{
    // Permission bits do not hold back root, so this check cannot pass with root rights.
    PASSER_SI_ROOT();
    QTemporaryDir tmp;
    const QString b = tmp.path() + QLatin1Char('/');
    for (const char* d : { "exercices", "maison/ZUM", "courant" })
        creer_dossier(b + d);
    QFile::setPermissions(b + "exercices", QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(b + "maison/ZUM", QFile::ReadOwner | QFile::ExeOwner);
    QCOMPARE(parcours::dossier_depart(true, b + "exercices", "ZUM", b + "maison", b + "courant"),
        parcours::normaliser(b + "courant"));
    QCOMPARE(parcours::dossier_depart(false, b + "exercices", "ZUM", b + "maison", b + "courant"),
        parcours::normaliser(b + "maison"));
    // Write rights are given back before the temporary directory is removed at the end of the
    // scope.
    QFile::setPermissions(b + "exercices", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(b + "maison/ZUM", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(tst_parcours)
#include "tst_parcours.moc"
