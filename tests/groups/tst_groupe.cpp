// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Group files: pupils' records, group parameters, numbering of new groups, results files.
#include "common/global.h"
#include "common/mot_passe.h"
#include "groups/groupe.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString donnee(const QString& nom)
{
    return QStringLiteral(ZUMI_DONNEES_TEST "/groups/") + nom;
}

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Replaces the whole file; a failed QVERIFY or QCOMPARE returns only from this helper, but Qt Test
// still records the failure for the running test.
void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(octets), octets.size());
}

// The target is removed first because QFile::copy does not overwrite an existing file. Owner read
// and write rights are then set so the test can write to the copy even if the data file was
// read-only.
void copier(const QString& fixture, const QString& cible)
{
    QFile::remove(cible);
    QVERIFY(QFile::copy(donnee(fixture), cible));
    QVERIFY(QFile::setPermissions(cible, QFile::ReadOwner | QFile::WriteOwner));
}

// Builds the exact bytes of one 18-byte pupil record: the name left-aligned in 15 characters, then
// the password in 3, encoded in Windows-1252.
QByteArray fiche(const char* nom, const char* mot_passe = "")
{
    return cp1252::encoder(
        cadrer_gauche(QString::fromUtf8(nom), 15) + cadrer_gauche(QString::fromUtf8(mot_passe), 3));
}

// É, é, ü and Œ all exist in Windows-1252, so these names also check that one-byte encoding of
// records.
const QStringList noms_defaut { QStringLiteral("Élève un"), QStringLiteral("Zoé"),
    QStringLiteral("Lou-Anne Müller-Dupont"), QStringLiteral("Œdipe"), QStringLiteral("Bénédicte") };

} // namespace

// Each private slot is a Qt Test case; a slot ending in _data supplies the rows for the slot of
// the same name without it.
class TstGroupe : public QObject {
    Q_OBJECT

private slots:
    void premier_groupe_avec_eleves_par_defaut();
    void numerotation_data();
    void numerotation();
    void fichier_court_lu_en_cellules_vides();
    void fichier_court_complete_avant_ecriture();
    void ecrire_eleve_ne_touche_que_sa_fiche_data();
    void ecrire_eleve_ne_touche_que_sa_fiche();
    void ecrire_eleve_fichier_absent();
    void charger_classe_parametres_data();
    void charger_classe_parametres();
    void charger_classe_fichier_illisible();
    void liste_des_classes();
    void classe_nommee_entre_deux_lectures();
    void nom_de_groupe_data();
    void nom_de_groupe();
    void groupes_avec_trou();
    void parametres_aller_retour_data();
    void parametres_aller_retour();
    void parametres_octets_exacts();
    void ancien_mot_passe_brouille();
    void valeur_numerique_data();
    void valeur_numerique();
    void fichiers_resultats();
};

// Only the first group created in a folder gets the default pupils, and creating a group writes no
// .PAR file.
void TstGroupe::premier_groupe_avec_eleves_par_defaut()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const ResultatCreation r = creer_classe(dossier.path(), noms_defaut);
    QCOMPARE(r.erreur, ErreurCreation::Aucune);
    QCOMPARE(r.num_classe, 0);
    QCOMPARE(lire(dossier.filePath("GROUPE00.DAT")), lire(donnee("GROUPE00_defaut.DAT")));
    QVERIFY(!QFile::exists(dossier.filePath("GROUPE00.PAR")));

    // A later group starts with 44 empty cells.
    const ResultatCreation r2 = creer_classe(dossier.path(), noms_defaut);
    QCOMPARE(r2.num_classe, 1);
    // 792 bytes is 44 records of 18 bytes, here all blanks.
    QCOMPARE(lire(dossier.filePath("GROUPE01.DAT")), QByteArray(792, ' '));
}

// Each row lists the files present before creer_classe runs. The expected number is the lowest
// two-digit number with no group file, whatever the letter case, or -1 when creation is refused.
void TstGroupe::numerotation_data()
{
    QTest::addColumn<QStringList>("existants");
    QTest::addColumn<int>("attendu"); // -1: refused
    QTest::addColumn<ErreurCreation>("erreur");

    QTest::addRow("aucun -> 00") << QStringList {} << 0 << ErreurCreation::Aucune;
    QTest::addRow("00 01 03 -> 02") << QStringList { "GROUPE00.DAT", "GROUPE01.DAT", "GROUPE03.DAT" } << 2
                                    << ErreurCreation::Aucune;
    QTest::addRow("00 01 -> 02") << QStringList { "GROUPE00.DAT", "GROUPE01.DAT" } << 2
                                 << ErreurCreation::Aucune;
    QTest::addRow("01 -> 00") << QStringList { "GROUPE01.DAT" } << 0 << ErreurCreation::Aucune;
    QTest::addRow("lower case names")
        << QStringList { "groupe00.dat", "Groupe01.Dat" } << 2 << ErreurCreation::Aucune;
    // The names come from nom_fichier_groupe, the same form creer_classe looks for, so GROUPE00 to
    // GROUPE99 leave no free number.
    QStringList cent;
    for (int i = 0; i < 100; ++i)
        cent << nom_fichier_groupe(i);
    QTest::addRow("100 files -> refused") << cent << -1 << ErreurCreation::Complet;
    // Names of another form are no groups: they neither count nor fill the gap.
    QTest::addRow("odd names skipped")
        << QStringList { "GROUPE00.DAT", "GROUPE00X.DAT", "GROUPE00 - Copie.DAT", "GROUPE02.DAT" } << 1
        << ErreurCreation::Aucune;
}

// Existing files get dummy content so the test can check that creation neither overwrites nor
// removes any of them.
void TstGroupe::numerotation()
{
    QFETCH(QStringList, existants);
    QFETCH(int, attendu);
    QFETCH(ErreurCreation, erreur);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    for (const QString& nom : existants)
        ecrire(dossier.filePath(nom), "existing");

    const ResultatCreation r = creer_classe(dossier.path(), noms_defaut);
    QCOMPARE(r.erreur, erreur);
    QCOMPARE(r.num_classe, attendu);
    const QStringList apres = QDir(dossier.path()).entryList(QDir::Files);
    // On refusal the folder must hold exactly the files it had before.
    if (attendu < 0) {
        QCOMPARE(apres.size(), existants.size());
        for (const QString& nom : existants)
            QCOMPARE(lire(dossier.filePath(nom)), QByteArray("existing"));
    } else {
        QCOMPARE(apres.size(), existants.size() + 1);
        for (const QString& nom : existants)
            QCOMPARE(lire(dossier.filePath(nom)), QByteArray("existing"));
        // The new group file has the full 44 × 18 size.
        QCOMPARE(lire(dossier.filePath(nom_fichier_groupe(attendu))).size(), 792);
        // Position and number agree.
        QCOMPARE(repertoire_groupes(dossier.path()).indexOf(nom_fichier_groupe(attendu)), attendu);
    }
}

// The file is 100 bytes long. Five whole records take 90 bytes, so the sixth has only 10 bytes,
// and lire_eleves must still return all 44 cells.
void TstGroupe::fichier_court_lu_en_cellules_vides()
{
    const std::optional<Eleves> eleves = lire_eleves(donnee("GROUPE_court.DAT"));
    QVERIFY(eleves);
    const Eleves& e = *eleves;
    QCOMPARE(e[0], (Eleve { "Anne", "a1" }));
    QCOMPARE(e[1], (Eleve { "Bruno", "" }));
    QCOMPARE(e[2], (Eleve { QStringLiteral("Chloé"), "zz" })); // leading blanks kept in the file, not shown
    QCOMPARE(e[3], (Eleve { QStringLiteral("Dédé"), "x" }));
    QCOMPARE(e[4], (Eleve { QStringLiteral("Émile"), "" }));
    QCOMPARE(e[5], (Eleve { QStringLiteral("Françoise"), "" })); // a record cut short
    // Cells 6 to 43 lie wholly past the end of the file and read as empty records.
    for (int i = 6; i < 44; ++i)
        QCOMPARE(e[size_t(i)], Eleve {});
}

// Writing cell 30 into the 100-byte file must first pad it to 792 bytes with blanks. The original
// 100 bytes must stay untouched.
void TstGroupe::fichier_court_complete_avant_ecriture()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.filePath("GROUPE00.DAT");
    copier("GROUPE_court.DAT", chemin);
    const QByteArray avant = lire(chemin);

    QString erreur;
    QVERIFY2(ecrire_eleve(chemin, 30, QStringLiteral("Yann"), QString(), &erreur), qPrintable(erreur));
    const QByteArray apres = lire(chemin);
    QCOMPARE(apres.size(), 792);
    QCOMPARE(apres.left(100), avant);
    // The blank padding runs from byte 100 up to byte 540 (30 × 18), where cell 30 starts.
    QCOMPARE(apres.mid(100, 30 * 18 - 100), QByteArray(30 * 18 - 100, ' '));
    QCOMPARE(apres.mid(30 * 18, 18), fiche("Yann"));
    // After cell 30 come cells 31 to 43: 13 records of 18 blanks.
    QCOMPARE(apres.mid(31 * 18), QByteArray(13 * 18, ' '));

    const Eleves e = *lire_eleves(chemin);
    QCOMPARE(e[0].nom, QStringLiteral("Anne"));
    QCOMPARE(e[5].nom, QStringLiteral("Françoise"));
    QCOMPARE(e[30].nom, QStringLiteral("Yann"));
}

// Each row gives the cell index, the name and password written, and the exact 18 bytes expected in
// that cell.
void TstGroupe::ecrire_eleve_ne_touche_que_sa_fiche_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("mot_passe");
    QTest::addColumn<QByteArray>("attendu");

    // The 19-character name keeps its first 15, "Jean-Sébastien " with its trailing blank. "€12x"
    // keeps 3 characters, and the euro sign takes one Windows-1252 byte.
    QTest::addRow("name and password cut") << 7 << QStringLiteral("Jean-Sébastien Bach")
                                           << QStringLiteral("€12x") << fiche("Jean-Sébastien ", "€12");
    QTest::addRow("short name filled") << 0 << QStringLiteral("Li") << QString() << fiche("Li");
    QTest::addRow("deletion: 18 blanks") << 2 << QString() << QString() << QByteArray(18, ' ');
    QTest::addRow("leading blanks stored")
        << 43 << QStringLiteral("  Ana") << QStringLiteral("z") << fiche("  Ana", "z");
    // Ω has no Windows-1252 code, so it is written as "?".
    QTest::addRow("outside Windows-1252 becomes ?")
        << 20 << QStringLiteral("Ωmega") << QString() << fiche("?mega");
}

// The record must sit at offset 18 × index and every byte before and after it must be unchanged.
// For index 7 only bytes 126 to 143 change.
void TstGroupe::ecrire_eleve_ne_touche_que_sa_fiche()
{
    QFETCH(int, index);
    QFETCH(QString, nom);
    QFETCH(QString, mot_passe);
    QFETCH(QByteArray, attendu);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.filePath("GROUPE00.DAT");
    copier("GROUPE00_defaut.DAT", chemin);
    const QByteArray avant = lire(chemin);

    QVERIFY(ecrire_eleve(chemin, index, nom, mot_passe));
    const QByteArray apres = lire(chemin);
    QCOMPARE(apres.size(), 792);
    QCOMPARE(apres.mid(18 * index, 18), attendu);
    QCOMPARE(apres.left(18 * index), avant.left(18 * index));
    QCOMPARE(apres.mid(18 * (index + 1)), avant.mid(18 * (index + 1)));
}

// Unlike the short-file case, where an existing file is extended, a missing group file makes
// ecrire_eleve fail with a message and no file is created.
void TstGroupe::ecrire_eleve_fichier_absent()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QString erreur;
    QVERIFY(!ecrire_eleve(dossier.filePath("GROUPE00.DAT"), 0, QStringLiteral("Anne"), QString(), &erreur));
    QVERIFY(!erreur.isEmpty());
    QVERIFY(!QFile::exists(dossier.filePath("GROUPE00.DAT")));
}

void TstGroupe::charger_classe_parametres_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<QString>("par"); // fixture copied as the group's .PAR; empty: none
    QTest::addColumn<QString>("nom_classe");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("mot_passe");

    // With no usable name, the group is named after the prefix, a blank and its number plus one in
    // two digits: group 9 gives "Classe 10".
    QTest::addRow("no .PAR") << 0 << QString() << QStringLiteral("Classe 01") << 0 << QString();
    QTest::addRow("no .PAR, group 10") << 9 << QString() << QStringLiteral("Classe 10") << 0 << QString();
    QTest::addRow("- then 1: mode 0") << 0 << "tiret_et_1.PAR" << QStringLiteral("Les CP") << 0 << QString();
    QTest::addRow("scrambled then 1: mode 2")
        << 0 << "brouille_et_1.PAR" << QStringLiteral("CM2 Mme Léa") << 2 << QStringLiteral("zé9");
    QTest::addRow("scrambled then 0: mode 1")
        << 1 << "brouille_et_0.PAR" << QStringLiteral("CE1") << 1 << QStringLiteral("abc");
    QTest::addRow("line 3 without number: mode 1")
        << 0 << "ligne3_sans_nombre.PAR" << QStringLiteral("CE1") << 1 << QStringLiteral("abc");
    QTest::addRow("only one line") << 0 << "une_ligne.PAR" << QStringLiteral("CE2 B") << 0 << QString();
    QTest::addRow("no line 3: mode 1")
        << 0 << "deux_lignes.PAR" << QStringLiteral("CE1") << 1 << QStringLiteral("abc");
    // An empty file or a blank name falls back to the default name: group 4 gives "Classe 05",
    // group 2 gives "Classe 03".
    QTest::addRow("empty file") << 4 << "vide.PAR" << QStringLiteral("Classe 05") << 0 << QString();
    QTest::addRow("blank name") << 2 << "nom_blanc.PAR" << QStringLiteral("Classe 03") << 0 << QString();
}

// Blank group files are written for every number up to num so the tested group has its own file at
// that number. That file is then replaced by the default-pupils data.
void TstGroupe::charger_classe_parametres()
{
    QFETCH(int, num);
    QFETCH(QString, par);
    QFETCH(QString, nom_classe);
    QFETCH(int, mode);
    QFETCH(QString, mot_passe);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    for (int i = 0; i <= num; ++i)
        ecrire(dossier.filePath(nom_fichier_groupe(i)), QByteArray(792, ' '));
    copier("GROUPE00_defaut.DAT", dossier.filePath(nom_fichier_groupe(num)));
    if (!par.isEmpty())
        copier(par, dossier.filePath(nom_fichier_parametres(num).toLower())); // any case

    const ClasseChargee c = charger_classe(dossier.path(), num, QStringLiteral("Classe"));
    QVERIFY(c.eleves);
    QCOMPARE((*c.eleves)[1].nom, QStringLiteral("Zoé"));
    // The 22-character default name comes back cut to its first 15 characters.
    QCOMPARE((*c.eleves)[2].nom, QStringLiteral("Lou-Anne Müller"));
    // Cell 5 comes after the five default names and reads as an empty record.
    QCOMPARE((*c.eleves)[5], Eleve {});
    QCOMPARE(c.nom_classe, nom_classe);
    QCOMPARE(c.mode_mot_passe, mode);
    QCOMPARE(c.mot_passe, mot_passe);
    QCOMPARE(c.chemin_fichier, dossier.filePath(nom_fichier_groupe(num)));
}

// A number with no group file gives no pupils and an empty path. A directory bearing a group
// file's name makes lire_eleves fail instead of returning empty cells.
void TstGroupe::charger_classe_fichier_illisible()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    ecrire(dossier.filePath("GROUPE00.DAT"), QByteArray(792, ' '));
    // No group at position 1: nothing to show, the caller keeps its cells.
    const ClasseChargee absente = charger_classe(dossier.path(), 1, QStringLiteral("Classe"));
    QVERIFY(!absente.eleves);
    QVERIFY(absente.chemin_fichier.isEmpty());
    // A file that cannot be opened (a folder under the name).
    QVERIFY(QDir(dossier.path()).mkdir("GROUPE01.DAT"));
    QVERIFY(!lire_eleves(dossier.filePath("GROUPE01.DAT")));
}

// Only well-formed group names count, in any case. GROUPE02 is named from its lower-case .par, and
// the blank name of GROUPE03 falls back to "Classe 04". GROUPE05.PAR, with no group file, adds no
// entry.
void TstGroupe::liste_des_classes()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    for (const char* nom :
        { "GROUPE00.DAT", "GROUPE01.DAT", "groupe02.dat", "GROUPE03.DAT", "GROUPE04.OLD.DAT" })
        ecrire(dossier.filePath(nom), QByteArray(792, ' '));
    copier("brouille_et_0.PAR", dossier.filePath("GROUPE02.par"));
    copier("nom_blanc.PAR", dossier.filePath("GROUPE03.PAR"));
    copier("tiret_et_1.PAR", dossier.filePath("GROUPE04.PAR")); // name cut at the first "."
    ecrire(dossier.filePath("GROUPE05.PAR"), "no group file\r\n");

    // GROUPE04.OLD.DAT is no group file: GROUPE04.PAR names nothing.
    const QStringList attendus { "Classe 01", "Classe 02", "CE1", "Classe 04" };
    QCOMPARE(noms_liste_classes(dossier.path(), QStringLiteral("Classe")), attendus);
}

// Another program names a group between two readings of the folder: the next reading sees it.
void TstGroupe::classe_nommee_entre_deux_lectures()
{
    // Nothing is cached between calls: each call reads the folder and the .PAR file again, so a
    // name written meanwhile shows at once.
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    for (const char* nom : { "GROUPE00.DAT", "groupe01.dat" })
        ecrire(dossier.filePath(nom), QByteArray(792, ' '));
    QCOMPARE(noms_liste_classes(dossier.path(), QStringLiteral("Classe")),
        (QStringList { "Classe 01", "Classe 02" }));
    QCOMPARE(
        charger_classe(dossier.path(), 1, QStringLiteral("Classe")).nom_classe, QStringLiteral("Classe 02"));

    copier("brouille_et_1.PAR", dossier.filePath("Groupe01.Par"));
    QCOMPARE(noms_liste_classes(dossier.path(), QStringLiteral("Classe")),
        (QStringList { "Classe 01", "CM2 Mme Léa" }));
    const ClasseChargee classe = charger_classe(dossier.path(), 1, QStringLiteral("Classe"));
    QCOMPARE(classe.nom_classe, QStringLiteral("CM2 Mme Léa"));

    // Saved again by an editor that puts a UTF-8 signature first: the signature is no text.
    ecrire(dossier.filePath("Groupe01.Par"), "\xEF\xBB\xBF" + lire(dossier.filePath("Groupe01.Par")));
    QCOMPARE(noms_liste_classes(dossier.path(), QStringLiteral("Classe")),
        (QStringList { "Classe 01", "CM2 Mme Léa" }));
    QCOMPARE(charger_classe(dossier.path(), 1, QStringLiteral("Classe")).nom_classe,
        QStringLiteral("CM2 Mme Léa"));
    // chemin_fichier keeps the group file's name as found on disk, here in lower case, not one
    // rebuilt from the number.
    QCOMPARE(classe.chemin_fichier, dossier.filePath("groupe01.dat"));
}

// numero_groupe accepts only GROUPE, exactly two ASCII digits and .DAT, in any letter case, and
// returns -1 for any other name. Non-ASCII digits are refused too.
void TstGroupe::nom_de_groupe_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("numero");
    QTest::addRow("GROUPE00.DAT") << "GROUPE00.DAT" << 0;
    QTest::addRow("lower case") << "groupe07.dat" << 7;
    QTest::addRow("mixed case, 99") << "Groupe99.Dat" << 99;
    QTest::addRow("a copy") << "GROUPE00 - Copie.DAT" << -1;
    QTest::addRow("one digit") << "GROUPE0.DAT" << -1;
    QTest::addRow("three digits") << "GROUPE100.DAT" << -1;
    QTest::addRow("letter for a digit") << "GROUPE0A.DAT" << -1;
    QTest::addRow("two extensions") << "GROUPE04.OLD.DAT" << -1;
    QTest::addRow("extension after") << "GROUPE04.DAT.bak" << -1;
    QTest::addRow("text before") << "xGROUPE04.DAT" << -1;
    QTest::addRow("other digits") << QStringLiteral("GROUPE\u0661\u0662.DAT") << -1;
}

void TstGroupe::nom_de_groupe()
{
    QFETCH(QString, nom);
    // QTEST compares the result with the "numero" column of the current row.
    QTEST(numero_groupe(nom), "numero");
}

// Group numbers come from file names, not from places in the list: with 00, 01 and 03 present, the
// third entry has number 3.
void TstGroupe::groupes_avec_trou()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // Whether or not the file system folds case, number 3 must appear only once in the listing,
    // and the copy is ignored.
    for (const char* nom :
        { "GROUPE00.DAT", "GROUPE01.DAT", "GROUPE03.DAT", "groupe03.dat", "GROUPE00 - Copie.DAT" })
        ecrire(dossier.filePath(nom), QByteArray(792, ' '));
    copier("brouille_et_1.PAR", dossier.filePath("GROUPE03.PAR"));
    // Left by a program that numbered groups by their place: it names no group.
    copier("tiret_et_1.PAR", dossier.filePath("GROUPE02.PAR"));

    QCOMPARE(
        repertoire_groupes(dossier.path()), (QStringList { "GROUPE00.DAT", "GROUPE01.DAT", "GROUPE03.DAT" }));
    const QList<EntreeClasse> entrees = entrees_classes(dossier.path(), QStringLiteral("Classe"));
    QCOMPARE(entrees.size(), 3);
    QCOMPARE(entrees.at(2).numero, 3);
    QCOMPARE(noms_liste_classes(dossier.path(), QStringLiteral("Classe")),
        (QStringList { "Classe 01", "Classe 02", "CM2 Mme Léa" }));

    const ClasseChargee troisieme = charger_classe(dossier.path(), 3, QStringLiteral("Classe"));
    QCOMPARE(troisieme.chemin_fichier, dossier.filePath("GROUPE03.DAT"));
    QCOMPARE(troisieme.nom_classe, QStringLiteral("CM2 Mme Léa"));
    QCOMPARE(troisieme.mode_mot_passe, 2);
    // The gap has no group file, whatever .PAR lies there.
    const ClasseChargee trou = charger_classe(dossier.path(), 2, QStringLiteral("Classe"));
    QVERIFY(!trou.eleves);
    QVERIFY(trou.chemin_fichier.isEmpty());
    // The gap at 2 is the number a new group would receive.
    QCOMPARE(numero_nouvelle_classe(repertoire_groupes(dossier.path())), 2);

    // Once GROUPE02.DAT fills the gap, it is the third entry and the .PAR is its own.
    ecrire(dossier.filePath("GROUPE02.DAT"), QByteArray(792, ' '));
    // Filling the gap makes four entries, and GROUPE02.PAR now names group 2.
    QCOMPARE(noms_liste_classes(dossier.path(), QStringLiteral("Classe")),
        (QStringList { "Classe 01", "Classe 02", "Les CP", "CM2 Mme Léa" }));
    QCOMPARE(charger_classe(dossier.path(), 3, QStringLiteral("Classe")).nom_classe,
        QStringLiteral("CM2 Mme Léa"));
}

void TstGroupe::parametres_aller_retour_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("maitre");
    QTest::addColumn<QString>("mot_passe");
    QTest::addColumn<bool>("eleves");
    QTest::addColumn<int>("mode");

    QTest::addRow("no password") << QStringLiteral("CP A") << false << QString() << false << 0;
    QTest::addRow("teacher only") << QStringLiteral("CE1") << true << QStringLiteral("Été 2") << false << 1;
    QTest::addRow("teacher and pupils")
        << QStringLiteral("Les Œillets") << true << QStringLiteral("x y") << true << 2;
    // An empty teacher password with the pupil option on still gives mode 2; the stored value
    // stays empty rather than becoming a digest.
    QTest::addRow("empty teacher password") << QStringLiteral("CM1") << true << QString() << true << 2;
}

// Settings written by ecrire_parametres must read back the same through lire_parametres,
// charger_classe and noms_liste_classes.
void TstGroupe::parametres_aller_retour()
{
    QFETCH(QString, nom);
    QFETCH(bool, maitre);
    QFETCH(QString, mot_passe);
    QFETCH(bool, eleves);
    QFETCH(int, mode);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    ecrire(dossier.filePath("GROUPE00.DAT"), QByteArray(792, ' '));
    ecrire(dossier.filePath("GROUPE01.DAT"), QByteArray(792, ' '));

    QString erreur;
    QVERIFY2(ecrire_parametres(
                 dossier.path(), 1, { nom, maitre, mot_passe, eleves }, QStringLiteral("Classe"), &erreur),
        qPrintable(erreur));
    const std::optional<ParametresClasse> p = lire_parametres(dossier.path(), 1);
    QVERIFY(p);
    QCOMPARE(p->nom, nom);
    QCOMPARE(p->mot_passe_maitre, maitre);
    // Stored as a digest, which the password (in any case) matches; an empty one stays empty.
    QCOMPARE(est_empreinte(p->mot_passe), !mot_passe.isEmpty());
    // Matching the lower-case form shows the comparison ignores case; for the empty password it
    // must match the empty string.
    QVERIFY(mot_passe_correspond(p->mot_passe, mot_passe.toLower()));
    QCOMPARE(p->mot_passe_eleves, eleves);
    QCOMPARE(p->mode_mot_passe(), mode);

    const ClasseChargee c = charger_classe(dossier.path(), 1, QStringLiteral("Classe"));
    QCOMPARE(c.nom_classe, nom);
    QCOMPARE(c.mode_mot_passe, mode);
    QCOMPARE(c.mot_passe, p->mot_passe);
    QCOMPARE(noms_liste_classes(dossier.path(), QStringLiteral("Classe")).value(1), nom);
}

void TstGroupe::parametres_octets_exacts()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString classe = QStringLiteral("Classe");
    // Line 2 holds the password's digest, on one line, with nothing of the password in it.
    QVERIFY(ecrire_parametres(
        dossier.path(), 0, { QStringLiteral("CM2 Mme Léa"), true, QStringLiteral("zé9"), true }, classe));
    // Lines end in CR LF, so splitting on LF leaves a CR at the end of each piece and an empty
    // fourth piece after the last LF.
    const QList<QByteArray> lignes = lire(dossier.filePath("GROUPE00.PAR")).split('\n');
    QCOMPARE(lignes.size(), 4);
    QCOMPARE(lignes[0], cp1252::encoder(QStringLiteral("CM2 Mme Léa\r")));
    QVERIFY(lignes[1].startsWith("$argon2id$") && lignes[1].endsWith('\r'));
    // Neither the password, nor its upper-case form, nor its scrambled form may appear in the
    // digest line.
    for (const QString& clair : { QStringLiteral("zé9"), QStringLiteral("ZÉ9"), brouiller(QStringLiteral("zé9"), true) })
        QVERIFY(!lignes[1].contains(cp1252::encoder(clair)));
    QCOMPARE(lignes[2], QByteArray(" 1 \r"));
    QVERIFY(lignes[3].isEmpty());
    // Without a teacher password, the pupil option is always written 0.
    QVERIFY(ecrire_parametres(
        dossier.path(), 7, { QStringLiteral("Les CP"), false, QStringLiteral("abc"), true }, classe));
    QCOMPARE(lire(dossier.filePath("GROUPE07.PAR")), QByteArray("Les CP\r\n-\r\n 0 \r\n"));
    // A name left blank is written as the default name, with the number in two digits.
    QVERIFY(ecrire_parametres(dossier.path(), 3, { QStringLiteral("   "), false, QString(), false }, classe));
    // Group 3 gets "Classe 04" because the default name uses the number plus one.
    QCOMPARE(lire(dossier.filePath("GROUPE03.PAR")), QByteArray("Classe 04\r\n-\r\n 0 \r\n"));
    // A line break in the name would push the password to line 3.
    QVERIFY(ecrire_parametres(
        dossier.path(), 8, { QStringLiteral("CE1\r\nB"), true, QString(), false }, classe));
    QCOMPARE(lire(dossier.filePath("GROUPE08.PAR")), QByteArray("CE1  B\r\n\r\n 0 \r\n"));
}

void TstGroupe::ancien_mot_passe_brouille()
{
    // A file of an earlier version holds the password scrambled: read as the password itself,
    // then stored as a digest when the settings are saved again.
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    copier("brouille_et_0.PAR", dossier.filePath("GROUPE00.PAR"));
    std::optional<ParametresClasse> p = lire_parametres(dossier.path(), 0);
    QVERIFY(p);
    QCOMPARE(p->mot_passe, QStringLiteral("abc"));
    QVERIFY(mot_passe_correspond(p->mot_passe, QStringLiteral("ABC")));
    QVERIFY(ecrire_parametres(dossier.path(), 0, *p, QStringLiteral("Classe")));
    // The scrambled form must be gone from the file once the settings are saved again.
    QVERIFY(!lire(dossier.filePath("GROUPE00.PAR")).contains("Z[\\\\"));
    p = lire_parametres(dossier.path(), 0);
    // After the rewrite the password is a digest that still matches the original text.
    QVERIFY(p && est_empreinte(p->mot_passe));
    QVERIFY(mot_passe_correspond(p->mot_passe, QStringLiteral("abc")));
    // "4", which scrambled to "-" (no password), is a password like any other.
    QVERIFY(ecrire_parametres(dossier.path(), 0, { QStringLiteral("CE1"), true, QStringLiteral("4"), false },
        QStringLiteral("Classe")));
    p = lire_parametres(dossier.path(), 0);
    // A stored "4" must not be taken for "-": it gives mode 1 and matches only "4".
    QVERIFY(p && p->mode_mot_passe() == 1 && mot_passe_correspond(p->mot_passe, QStringLiteral("4")));
}

// Blanks anywhere are skipped, a sign is allowed, reading stops at the first other character, and
// text with no leading number gives 0. So " 1 2 " gives 12, "7X" gives 7 and "E5" gives 0.
void TstGroupe::valeur_numerique_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("valeur");
    QTest::addRow("free format") << " 1 " << 1;
    QTest::addRow("bare") << "0" << 0;
    QTest::addRow("empty") << "" << 0;
    QTest::addRow("no number") << "x" << 0;
    QTest::addRow("blanks inside") << " 1 2 " << 12;
    QTest::addRow("sign") << " - 1" << -1;
    QTest::addRow("trailing text") << "7X" << 7;
    QTest::addRow("leading text") << "E5" << 0;
}

void TstGroupe::valeur_numerique()
{
    QFETCH(QString, texte);
    QFETCH(int, valeur);
    // The :: prefix reaches the free function, since this test slot bears the same name.
    QCOMPARE(::valeur_numerique(texte), valeur);
}

// A result file name is a three-character prefix, an underscore, the group and the pupil in two
// digits each, then .DAT in any case. Group 0, pupil 12 matches ZUM_0012.DAT and abc_0012.dat, but
// not ZUMX_0012.DAT or ZUM_00120.DAT.
void TstGroupe::fichiers_resultats()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QStringList noms { "ZUM_0012.DAT", "abc_0012.dat", "ZUMX_0012.DAT", "ZUM_00120.DAT", "ZUM_0112.DAT",
        "ZUM_0012.LST", "ZUM_1200.DAT" };
    for (const QString& nom : noms)
        ecrire(dossier.filePath(nom), "r");

    const QStringList trouves = fichiers_resultats_eleve(dossier.path(), 0, 12);
    // The expected order puts "abc" before "ZUM", so the list is sorted without regard to case.
    QCOMPARE(trouves, (QStringList { "abc_0012.dat", "ZUM_0012.DAT" }));
    // Group 12, pupil 0 gives "_1200": the group comes first, so the two numbers are not
    // interchangeable.
    QCOMPARE(fichiers_resultats_eleve(dossier.path(), 12, 0), QStringList { "ZUM_1200.DAT" });
    QCOMPARE(nom_fichier_resultats(QStringLiteral("ZUM"), 0, 12), QStringLiteral("ZUM_0012.DAT"));
    // A class list file uses the prefix, the group number in two digits and .LST.
    QCOMPARE(nom_liste_classe(QStringLiteral("ZUM"), 4), QStringLiteral("ZUM_04.LST"));

    // Only the two found files may be deleted; every other file, the .LST included, must remain.
    QVERIFY(supprimer_fichiers(dossier.path(), trouves));
    QStringList restants = noms;
    restants.removeAll("ZUM_0012.DAT");
    restants.removeAll("abc_0012.dat");
    QStringList presents = QDir(dossier.path()).entryList(QDir::Files);
    restants.sort();
    presents.sort();
    QCOMPARE(presents, restants);
    QVERIFY(fichiers_resultats_eleve(dossier.path(), 0, 12).isEmpty());
}

QTEST_GUILESS_MAIN(TstGroupe)
#include "tst_groupe.moc"
