// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "common/global.h"
#include "platform/cp1252.h"
#include "results/journal.h"
#include "results/ligne_resultat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "installation.h"
#include <memory>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// the same.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> lignes_de(const QByteArray& octets)
{
    // Splitting after a final LF leaves an empty last piece, which is dropped, so only real lines
    // are counted.
    QList<QByteArray> l = octets.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    for (QByteArray& x : l)
        x.chop(1); // the CR
    return l;
}

} // namespace

class tst_journal : public QObject, private JournalDeTest {
    Q_OBJECT
private slots:
    void init();
    void entrees_comme_le_modele();
    void rien_sans_option_impression();
    void bloc_de_trois_lignes_sur_dix();
    void bloc_apres_entree_sans_second_entete();
    void lignes_deja_au_journal_data();
    void lignes_deja_au_journal();
    void journal_d_une_autre_casse();
    void deux_sorties();
    void sortie_refusee_garde_le_journal();
    void sortie_sans_journal();
    void sortie_d_une_autre_casse();
    void effacer();

private:
    // init() runs before every test function, so each test starts from the state preparer sets.
    EtatCommun etat;
};

void tst_journal::init()
{
    preparer(etat);
    // Braces and backslashes in the class and pupil names check RTF escaping. The expected heading
    // shows "{" and "}" becoming "(" and ")" and "\" becoming "|".
    etat.nom_classe = QStringLiteral("CM{2}");
    etat.nom_eleve = QStringLiteral("Léa {\\b}");
    // Nonzero, so noter_bilan writes to the log.
    etat.option_impression = 1;
}

void tst_journal::entrees_comme_le_modele()
{
    // A title with braces and a backslash, and 12345 seconds, above the four-digit limit of a
    // result line.
    const QString l1 = ligne_resultat("25-03-02", "Les {fleurs} \\ plantes", 12, 10, 2, 3, 95);
    const QString l2 = ligne_resultat("25-03-03", "Capitales", 24, 24, 0, 1, 12345);
    QString erreur;
    QVERIFY2(noter_bilan(etat, etat.nom_eleve, l1, &erreur), qPrintable(erreur));
    QVERIFY2(noter_bilan(etat, etat.nom_eleve, l2, &erreur), qPrintable(erreur));
    const QByteArray ecrit = lire(etat.chemin_bilan + "BILAN.RTF");
    const QByteArray modele = lire(QStringLiteral(ZUMI_DONNEES_TEST "/results/journal_deux_entrees.rtf"));
    QVERIFY(!modele.isEmpty());
    // Byte-for-byte equality with the model file in the test data; any change in layout or
    // escaping breaks it.
    QCOMPARE(ecrit, modele);
    QCOMPARE(ecrit.count("{\\rtf1"), 1);
    QCOMPARE(ecrit.count('{') - ecrit.count('}'), 1); // the document stays open
}

void tst_journal::rien_sans_option_impression()
{
    etat.option_impression = 0;
    // With the option off the call still succeeds but writes nothing.
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-02", "x", 1, 1, 0, 0, 1)));
    QVERIFY(!QFileInfo::exists(etat.chemin_bilan + "BILAN.RTF"));
    QVERIFY(!journal_existe(etat));
}

void tst_journal::bloc_de_trois_lignes_sur_dix()
{
    QStringList dix;
    for (int k = 0; k < 10; ++k)
        dix << ligne_resultat(
            QStringLiteral("25-01-%1").arg(10 + k), QStringLiteral("Titre %1").arg(k), 10, k, 0, 0, k);
    const QStringList choisies { dix[1], dix[4], dix[7] };
    etat.option_impression = 0; // the results window prints whatever the option
    QVERIFY(ajouter_bloc_resultats(etat, choisies));

    const QList<QByteArray> l = lignes_de(lire(chemin_journal(etat)));
    // One header line, three framing lines (heading, caption, dashes), the three results, and one
    // closing line.
    QCOMPARE(l.size(), 1 + 3 + 3 + 1);
    QCOMPARE(l[0], cp1252::encoder(entete_journal()));
    QCOMPARE(l[1],
        cp1252::encoder(QStringLiteral("\\viewkind4\\uc1\\pard\\f0\\fs24 ZUMI : Zumi essai - CM(2) - "
                                       "\\b Léa (|b)\\b0\\par")));
    const QString libelle = etat.texte_caption(830);
    QCOMPARE(l[2], cp1252::encoder("\\pard\\par\\f1\\fs18" + libelle + "\\par"));
    QCOMPARE(l[3], QByteArray(80, '-') + "\\par");
    // These titles hold no RTF special characters, so each result line is written as encoded and
    // followed by \par.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(l[4 + k], cp1252::encoder(choisies[k]) + "\\par");
    // The closing line is 80 bytes of 0x97 followed by \par.
    QCOMPARE(l[7], QByteArray(80, '\x97') + "\\par");
}

void tst_journal::bloc_apres_entree_sans_second_entete()
{
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-02", "x", 1, 1, 0, 0, 1)));
    QVERIFY(ajouter_bloc_resultats(etat, { ligne_resultat("25-03-02", "x", 1, 1, 0, 0, 1) }));
    const QByteArray ecrit = lire(chemin_journal(etat));
    QCOMPARE(ecrit.count("{\\rtf1"), 1);
    // One header, the entry's four lines, then the block's three framing lines, one result and its
    // closing line; the block must not start a second document.
    QCOMPARE(lignes_de(ecrit).size(), 1 + 4 + 5);
}

void tst_journal::lignes_deja_au_journal_data()
{
    // The log before, step by step: "E name n" an exercise's entry of line n for that pupil,
    // "B n m" a block of lines n and m of the pupil of the window (Léa); then the lines chosen,
    // and those that go in.
    QTest::addColumn<QStringList>("avant");
    QTest::addColumn<QList<int>>("choisies");
    QTest::addColumn<QList<int>>("ajoutees");
    QTest::addRow("empty log") << QStringList {} << QList<int> { 1, 2 } << QList<int> { 1, 2 };
    QTest::addRow("her exercise noted") << QStringList { "E Léa {\\b} 1" } << QList<int> { 1, 2 }
                                        << QList<int> { 2 };
    QTest::addRow("her name in capitals") << QStringList { "E LÉA {\\B} 2" } << QList<int> { 2 }
                                          << QList<int> {};
    // The same line under another pupil's name does not count for Léa.
    QTest::addRow("another pupil's line") << QStringList { "E Tom 1" } << QList<int> { 1 } << QList<int> { 1 };
    QTest::addRow("an earlier block") << QStringList { "B 1 2", "E Tom 3" } << QList<int> { 1, 2, 3 }
                                      << QList<int> { 3 };
    // A line chosen twice goes in once.
    QTest::addRow("a line twice, held once") << QStringList { "B 2" } << QList<int> { 2, 2 } << QList<int> { 2 };
}

// Printing from the results window never puts a line in the log twice.
void tst_journal::lignes_deja_au_journal()
{
    QFETCH(QStringList, avant);
    QFETCH(QList<int>, choisies);
    QFETCH(QList<int>, ajoutees);
    const auto ligne = [](int n) {
        // Titles hold braces, so the lines written to the log differ from these through
        // proteger_rtf.
        return ligne_resultat(QStringLiteral("25-03-0%1").arg(n), QStringLiteral("Exercice {%1}").arg(n), 12, n, 0, 1, 30 + n);
    };
    for (const QString& etape : avant) {
        QStringList mots = etape.split(' ');
        if (mots.takeFirst() == "E") {
            // The number is the last word, and the name is every word between; names may hold
            // spaces, as "Léa {\b}".
            const int n = mots.takeLast().toInt();
            QVERIFY(noter_bilan(etat, mots.join(' '), ligne(n)));
        } else {
            QStringList bloc;
            for (const QString& m : mots)
                bloc << ligne(m.toInt());
            QVERIFY(ajouter_bloc_resultats(etat, bloc));
        }
    }
    // Snapshot taken before the call, so only what this call appends is checked.
    const QByteArray debut = lire(etat.chemin_bilan + "BILAN.RTF");
    QStringList lignes;
    for (int n : choisies)
        lignes << ligne(n);
    qsizetype nombre = -1;
    QString erreur;
    QVERIFY2(ajouter_bloc_resultats(etat, lignes, &erreur, &nombre), qPrintable(erreur));
    QCOMPARE(nombre, ajoutees.size());
    const QByteArray apres = lire(etat.chemin_bilan + "BILAN.RTF");
    if (ajoutees.isEmpty()) {
        // When nothing is new, the file is byte-identical: no heading or closing line is written
        // either.
        QCOMPARE(apres, debut);
        return;
    }
    // The call only appends; what was already there is unchanged.
    QVERIFY(apres.startsWith(debut));
    QList<QByteArray> nouvelles = lignes_de(apres.mid(debut.size()));
    if (debut.isEmpty())
        nouvelles.removeFirst(); // the new log's header
    // Three framing lines, the added results in chosen order, and the closing line.
    QCOMPARE(nouvelles.size(), 3 + ajoutees.size() + 1);
    for (int k = 0; k < ajoutees.size(); ++k)
        QCOMPARE(nouvelles[3 + k], cp1252::encoder(proteger_rtf(ligne(ajoutees[k]))) + "\\par");
}

// A log brought from another machine as "bilan.rtf" is appended to, without a second header.
void tst_journal::journal_d_une_autre_casse()
{
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-02", "x", 1, 1, 0, 0, 1)));
    QVERIFY(QFile::rename(chemin_journal(etat), etat.chemin_bilan + "bilan.rtf"));
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-03", "y", 1, 1, 0, 0, 1)));
    // The write goes to the file already there in lower case; no second file in capitals is made.
    QVERIFY(!QFileInfo::exists(etat.chemin_bilan + "BILAN.RTF"));
    const QByteArray ecrit = lire(etat.chemin_bilan + "bilan.rtf");
    QCOMPARE(ecrit.count("{\\rtf1"), 1);
    // One header and two entries of four lines each.
    QCOMPARE(lignes_de(ecrit).size(), 1 + 4 + 4);
}

void tst_journal::deux_sorties()
{
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-02", "x", 1, 1, 0, 0, 1)));
    const QByteArray journal1 = lire(chemin_journal(etat));
    QString erreur;
    QVERIFY2(sortir_bilan(etat, &erreur), qPrintable(erreur));
    // In a folder of this user alone, inside the temporary folder.
    const QFileInfo dossier(QFileInfo(chemin_sortie()).absolutePath());
    QCOMPARE(dossier.dir().absolutePath(), QDir(temporaire->path()).absolutePath());
    // No read, write or execute right for group or others on that folder.
    QCOMPARE(dossier.permissions()
            & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                | QFile::ExeOther),
        QFile::Permissions());
    // The copy is the log with "}\r\n" added to close the RTF document.
    QCOMPARE(lire(chemin_sortie()), journal1 + "}\r\n");

    // The second output replaces the first copy and holds both entries.
    QVERIFY(noter_bilan(etat, "Zoé", ligne_resultat("25-03-03", "y", 1, 1, 0, 0, 1)));
    const QByteArray journal2 = lire(chemin_journal(etat));
    QVERIFY(sortir_bilan(etat, &erreur));
    const QByteArray copie2 = lire(chemin_sortie());
    QCOMPARE(copie2, journal2 + "}\r\n");
    QVERIFY(copie2.endsWith("\\par\r\n}\r\n"));
    // The log itself stays open, so later entries can be appended to it.
    QVERIFY(!journal2.endsWith("}\r\n"));
    QCOMPARE(journal2.count('{') - journal2.count('}'), 1);
    QCOMPARE(copie2.count('{') - copie2.count('}'), 0);
}

void tst_journal::sortie_refusee_garde_le_journal()
{
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-02", "x", 1, 1, 0, 0, 1)));
    const QByteArray avant = lire(chemin_journal(etat));
    // A folder in the way of the copy: the system refuses it whoever runs the test.
    QVERIFY(QDir().mkpath(chemin_sortie()));
    QString erreur;
    QVERIFY(!sortir_bilan(etat, &erreur));
    QVERIFY(!erreur.isEmpty());
    // A failed copy leaves the log as it was.
    QCOMPARE(lire(chemin_journal(etat)), avant);
}

void tst_journal::sortie_sans_journal()
{
    QString erreur;
    QVERIFY(!sortir_bilan(etat, &erreur));
    QVERIFY(!erreur.isEmpty());
    // With no log, no copy is made.
    QVERIFY(!QFileInfo::exists(chemin_sortie()));
}

// A copy left in other capitals (by another version, or copied by hand) is the one written and
// the one named to the word processor.
void tst_journal::sortie_d_une_autre_casse()
{
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-02", "x", 1, 1, 0, 0, 1)));
    const QString dossier = QFileInfo(chemin_sortie()).absolutePath();
    // Same folder, with the copy's file name in capitals.
    const QString autre = dossier + "/" + partie_fichier(chemin_sortie()).toUpper();
    {
        QFile f(autre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ancien");
    }
    QVERIFY(sortir_bilan(etat));
    // chemin_sortie then names the copy in capitals, and its old content is replaced.
    QCOMPARE(chemin_sortie(), autre);
    QCOMPARE(lire(chemin_sortie()), lire(chemin_journal(etat)) + "}\r\n");
}

void tst_journal::effacer()
{
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-02", "x", 1, 1, 0, 0, 1)));
    QVERIFY(journal_existe(etat));
    QVERIFY(effacer_bilan(etat));
    QVERIFY(!journal_existe(etat));
    // Deleting a log that is already gone still succeeds.
    QVERIFY(effacer_bilan(etat)); // already gone
    // The next entry starts a new log with its header.
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-02", "x", 1, 1, 0, 0, 1)));
    // A new log starts with the RTF header.
    QVERIFY(lire(chemin_journal(etat)).startsWith("{\\rtf1\\ansi"));
}

QTEST_GUILESS_MAIN(tst_journal)
#include "tst_journal.moc"
