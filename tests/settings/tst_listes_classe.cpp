// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "groups/liste_exercices.h"
#include "platform/cp1252.h"
#include "settings/listes_classe.h"
#include "settings/listes_imprimees.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes the text encoded as cp1252 and stops the whole run with qFatal if the file cannot be
// opened or written, so a broken setup never looks like a failure of the code under test.
void ecrire(const QString& chemin, const QString& texte)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(cp1252::encoder(texte)) < 0)
        qFatal("cannot write %s", qPrintable(chemin));
}

// Returns the file's bytes, or an empty array when it cannot be opened; imprimer_contenu checks
// that its reference file is not empty for this reason.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a list line through ligne_exercice, the same form the code under test reads and writes,
// so expected lines compare whole.
QString entree(const QString& titre, const QString& nom)
{
    return ligne_exercice(titre, nom);
}

} // namespace

class tst_listes_classe : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lecture_data();
    void lecture();
    void ligne_disparue_au_prochain_enregistrement();
    void enregistrer_puis_relire();
    void enregistrement_refuse_garde_le_fichier();
    void source_data();
    void source();
    void deplacer_data();
    void deplacer();
    void effacer();
    void effacer_protege();
    void imprimer_liste_data();
    void imprimer_liste();
    void imprimer_contenu();

private:
    // Replaced in each init; replacing it destroys the previous QTemporaryDir, which removes its
    // folder, so every slot starts from empty files.
    std::unique_ptr<QTemporaryDir> tmp;
    // exercices ends with a slash, so file names are appended to it directly.
    QString exercices, lst;
};

// CHAT.ZUM is upper case and chien.zum lower case, so the rows below check that file names match
// without regard to case; VIDE.ZUM has no title line.
void tst_listes_classe::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    exercices = tmp->path() + "/ZUM/";
    lst = tmp->path() + "/ZUM_03.LST";
    QDir().mkpath(exercices);
    ecrire(exercices + "CHAT.ZUM", "Les chats\r\nchat|cat\r\n");
    ecrire(exercices + "chien.zum", "Les \"chiens\"\r\n");
    ecrire(exercices + "VIDE.ZUM", "");
}

void tst_listes_classe::lecture_data()
{
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<bool>("lue");
    QTest::addColumn<int>("son");
    QTest::addColumn<int>("impression");
    QTest::addColumn<QStringList>("entrees");
    const QString chat = entree("Les chats", "CHAT.ZUM"), chien = entree("Les chiens", "CHIEN.ZUM");
    QTest::addRow("only line 1") << "10\r\n" << true << 1 << 0 << QStringList();
    QTest::addRow("both off") << "00\r\n" << true << 0 << 0 << QStringList();
    // One reading with the pupils' road: no option line, the options a group starts with.
    QTest::addRow("non-digit option: a group's defaults") << "x1\r\n" << true << 1 << 1 << QStringList();
    // No line 1: the options a group starts with.
    QTest::addRow("empty file") << "" << true << 1 << 1 << QStringList();
    // The lower-case chat line is kept as written and sorted before the chien line, although plain
    // code-point order would put 'l' after 'L'.
    QTest::addRow("entries sorted, file name matched without case")
        << "01\r\n" + chien + "\r\n" + chat.toLower().left(45) + "chat.zum\r\n"
        << true << 0 << 1 << QStringList { chat.toLower().left(45) + "chat.zum", chien };
    // PARTI.ZUM names no file in the folder, so its line is dropped, as is the blank line.
    QTest::addRow("missing file and empty line dropped")
        << "11\r\n" + entree("Parti", "PARTI.ZUM") + "\r\n\r\n" + chat + "\r\n"
        << true << 1 << 1 << QStringList { chat };
    // These lines are dropped because of their form: ../ZUM/CHAT.ZUM and SUB/CHAT.ZUM both point
    // to files that exist.
    QTest::addRow("lines leaving the folder dropped")
        << "11\r\n" + entree("x", "../ZUM/CHAT.ZUM") + "\r\n" + entree("x", "..\\CHAT.ZUM") + "\r\n"
            + entree("x", "/etc/passwd") + "\r\n" + entree("x", "SUB/CHAT.ZUM") + "\r\n" + chat + "\r\n"
        << true << 1 << 1 << QStringList { chat };
}

void tst_listes_classe::lecture()
{
    QFETCH(QString, contenu);
    ecrire(lst, contenu);
    // Gives the SUB/CHAT.ZUM row a real file, so the line is dropped for its path and not because
    // the file is missing.
    QDir().mkpath(exercices + "SUB");
    ecrire(exercices + "SUB/CHAT.ZUM", "x\r\n");
    const ListeRetenue l = lire_liste(lst, exercices);
    QTEST(l.lue, "lue");
    QTEST(l.option_son, "son");
    QTEST(l.option_impression, "impression");
    QTEST(l.entrees, "entrees");
}

void tst_listes_classe::ligne_disparue_au_prochain_enregistrement()
{
    const QString chat = entree("Les chats", "CHAT.ZUM");
    ecrire(lst, "10\r\n" + entree("Parti", "PARTI.ZUM") + "\r\n" + chat + "\r\n");
    const ListeRetenue l = lire_liste(lst, exercices);
    // Writing back what was read leaves out the PARTI line, since reading had already dropped it.
    QVERIFY(ecrire_liste(lst, l.option_son, l.option_impression, l.entrees));
    QCOMPARE(lire(lst), cp1252::encoder("10\r\n" + chat + "\r\n"));

    // A list file that does not exist reads as not read, with both options at 1.
    const ListeRetenue absente = lire_liste(tmp->path() + "/ZUM_04.LST", exercices);
    QVERIFY(!absente.lue);
    QCOMPARE(absente.option_son, 1);
    QCOMPARE(absente.option_impression, 1);
}

void tst_listes_classe::enregistrer_puis_relire()
{
    const QStringList retenus { entree("Les chats", "CHAT.ZUM"), entree("", "VIDE.ZUM") };
    QVERIFY(ecrire_liste(lst, 0, 1, retenus));
    // Writing keeps the order it is given; only reading sorts, which puts the line with the empty
    // title first.
    QCOMPARE(lire(lst), cp1252::encoder("01\r\n" + retenus.join("\r\n") + "\r\n"));
    const ListeRetenue l = lire_liste(lst, exercices);
    QCOMPARE(l.option_son, 0);
    QCOMPARE(l.option_impression, 1);
    QCOMPARE(l.entrees, QStringList({ entree("", "VIDE.ZUM"), entree("Les chats", "CHAT.ZUM") }));

    // No retained exercise: the file holds line 1 alone.
    QVERIFY(ecrire_liste(lst, 1, 0, {}));
    QCOMPARE(lire(lst), QByteArray("10\r\n"));
}

void tst_listes_classe::enregistrement_refuse_garde_le_fichier()
{
    // A folder in the way: the system refuses the file whoever runs the test.
    const QString bloque = tmp->path() + "/ZUM_05.LST";
    QVERIFY(QDir().mkpath(bloque));
    QString erreur;
    // ecrire_liste must return false, fill the error text, and leave the directory where it was.
    QVERIFY(!ecrire_liste(bloque, 1, 1, {}, &erreur));
    QVERIFY(!erreur.isEmpty());
    QVERIFY(QFileInfo(bloque).isDir());
}

void tst_listes_classe::source_data()
{
    QTest::addColumn<QStringList>("retenus");
    QTest::addColumn<QStringList>("source");
    const QString chat = entree("Les chats", "CHAT.ZUM"), chien = entree("Les chiens", "CHIEN.ZUM"),
                  vide = entree("", "VIDE.ZUM");
    // Every exercise file is listed with the title from its first line: chien.zum gives "Les
    // chiens" without its quotes and with its name in upper case.
    QTest::addRow("nothing retained") << QStringList() << QStringList { vide, chat, chien };
    // The retained line is matched without regard to case, so CHAT.ZUM is left out even though its
    // line is upper case.
    QTest::addRow("retained left out") << QStringList { chat.toUpper(), vide } << QStringList { chien };
    // Retained under its old title: it shows in both lists.
    QTest::addRow("title changed") << QStringList { entree("Anciens chats", "CHAT.ZUM") }
                                   << QStringList { vide, chat, chien };
}

void tst_listes_classe::source()
{
    QFETCH(QStringList, retenus);
    // The "*.ZUM" pattern still finds chien.zum.
    QTEST(remplir_source(exercices, "*.ZUM", retenus), "source");
}

// choisis holds indexes into origine, which may be out of order; index 0 on an empty origin moves
// nothing.
void tst_listes_classe::deplacer_data()
{
    QTest::addColumn<QStringList>("origine");
    QTest::addColumn<QList<int>>("choisis");
    QTest::addColumn<QStringList>("destination");
    QTest::addColumn<QStringList>("origine_apres");
    QTest::addColumn<QStringList>("destination_apres");
    const QString a = entree("Abeilles", "A.ZUM"), b = entree("Baleines", "B.ZUM"),
                  c = entree("cerfs", "C.ZUM"), d = entree("Dauphins", "D.ZUM"),
                  e = entree(QStringLiteral("Éléphants"), "E.ZUM");
    QTest::addRow("nothing chosen") << QStringList { a, b } << QList<int>() << QStringList { c }
                                    << QStringList { a, b } << QStringList { c };
    QTest::addRow("empty origin") << QStringList() << QList<int> { 0 } << QStringList { c } << QStringList()
                                  << QStringList { c };
    QTest::addRow("first and last, kept sorted")
        << QStringList { a, c, e } << QList<int> { 0, 2 } << QStringList { b, d } << QStringList { c }
        << QStringList { a, b, d, e };
    // Baleines, cerfs, Dauphins: the destination is sorted without regard to case, because plain
    // code-point order would put "cerfs" last.
    QTest::addRow("all, adjacent") << QStringList { b, d } << QList<int> { 1, 0 } << QStringList { c }
                                   << QStringList() << QStringList { b, c, d };
}

void tst_listes_classe::deplacer()
{
    QFETCH(QStringList, origine);
    QFETCH(QList<int>, choisis);
    QFETCH(QStringList, destination);
    // Both lists are changed in place: the chosen entries leave origine and are merged into
    // destination.
    deplacer_entrees(origine, choisis, destination);
    QTEST(origine, "origine_apres");
    QTEST(destination, "destination_apres");
}

void tst_listes_classe::effacer()
{
    // A desktop of the test's own, so its trash is not the user's.
    QVERIFY(QDir().mkpath(tmp->path() + "/donnees"));
    // The home trash follows XDG_DATA_HOME under the freedesktop trash layout, so deleted files
    // land in the temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp->path() + "/donnees"));
    const QString chat = entree("Les chats", "CHAT.ZUM");
    const QString parti = entree("Parti", "PARTI.ZUM");
    // The PARTI entry names no file, yet it is reported neither as protected nor as failed.
    const Effacement r = effacer_exercices(exercices, { chat, parti, entree("Les chiens", "CHIEN.ZUM") });
    QVERIFY(r.proteges.isEmpty());
    QVERIFY(r.echecs.isEmpty());
    QVERIFY(!QFile::exists(exercices + "CHAT.ZUM"));
    QVERIFY(!QFile::exists(exercices + "chien.zum"));
    QVERIFY(QFile::exists(exercices + "VIDE.ZUM"));
    // Put in the trash, so that it can be brought back.
    QVERIFY(!QDir(tmp->path() + "/donnees/Trash/files").entryList({ "CHAT*" }).isEmpty());
}

void tst_listes_classe::effacer_protege()
{
    // A read-only file is reported in proteges by its full path and is not removed.
    QVERIFY(QFile::setPermissions(exercices + "CHAT.ZUM", QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(QDir().mkpath(tmp->path() + "/donnees"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp->path() + "/donnees"));
    const Effacement r = effacer_exercices(
        exercices, { entree("Les chats", "CHAT.ZUM"), entree("Les chiens", "CHIEN.ZUM") });
    QCOMPARE(r.proteges, QStringList { exercices + "CHAT.ZUM" });
    QVERIFY(QFile::exists(exercices + "CHAT.ZUM"));
    // The other chosen files are still handled.
    QVERIFY(!QFile::exists(exercices + "chien.zum"));
}

void tst_listes_classe::imprimer_liste_data()
{
    QTest::addColumn<QStringList>("entrees");
    QTest::addColumn<QByteArray>("attendu");
    // ZUMI_DONNEES_TEST is a string literal joined to the path at compile time.
    const QString donnees = QStringLiteral(ZUMI_DONNEES_TEST "/settings/");
    const QString long_titre
        = QStringLiteral("Un titre qui dépasse largement soixante-dix caractères pour voir la coupe");
    // The title with braces and a backslash, and the title over seventy characters, must print
    // exactly as in liste.rtf.
    QTest::addRow("two entries") << QStringList { entree("Les {accolades} et \\barres", "ACCOL.ZUM"),
        entree(long_titre, "LONG.ZUM") }
                                 << lire(donnees + "liste.rtf");
    // An empty list gives an empty array, not an empty document.
    QTest::addRow("no entry writes nothing") << QStringList() << QByteArray();
}

void tst_listes_classe::imprimer_liste()
{
    QFETCH(QStringList, entrees);
    QTEST(rtf_liste(entrees, "ZUMI"), "attendu");
}

void tst_listes_classe::imprimer_contenu()
{
    const QString donnees = QStringLiteral(ZUMI_DONNEES_TEST "/settings/");
    const QByteArray attendu = lire(donnees + "contenu.rtf");
    QVERIFY(!attendu.isEmpty());
    // These entries are read from the test data folder, where PARTI.ZUM does not exist.
    const QStringList choisis { entree("Les accolades", "ACCOL.ZUM"), entree("Long", "LONG.ZUM"),
        entree("", "PARTI.ZUM"), entree("", "VIDE.ZUM") };
    // The file gone since the list was filled is left out; the others print as they stand.
    QCOMPARE(rtf_contenu(choisis, donnees + "exercices"), attendu);
    // A run of 40 bytes of that value closing a paragraph must appear in the reference output.
    QVERIFY(attendu.contains(QByteArray(40, char(0x97)) + "\\par\r\n"));

    // Braces in a file name cannot break the document either.
    ecrire(exercices + "A{B}.ZUM", "T\\\r\nx|y\r\n");
    const QByteArray rtf = rtf_contenu({ entree("T", "A{B}.ZUM") }, exercices);
    // The braces in the file name come out as parentheses, and the braces of the whole document
    // stay balanced.
    QVERIFY(rtf.contains("T|" + QByteArray(68, ' ') + "\\b0A(B).ZUM\r\n"));
    QCOMPARE(rtf.count('{'), rtf.count('}'));
}

QTEST_GUILESS_MAIN(tst_listes_classe)
#include "tst_listes_classe.moc"
