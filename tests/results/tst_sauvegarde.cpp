// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Backups of a class folder: what goes in comes back byte for byte; a file that is no sound
// backup changes nothing; the day's backup is made once, kept by its rule, and never left half
// written, even when its process is killed or its disk is full.
#include "dossier_sauvegarde.h"
#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "results/sauvegarde_commande.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <csignal>
#include <unistd.h>

using namespace sauvegarde;

namespace {

// Lists the files of the racine's _sauvegardes folder sorted by name, hidden ones included, so a
// half-written ".….tmp" leftover shows up in the comparisons just as a finished backup does.
QStringList noms_sauvegardes(const QString& racine)
{
    return QDir(racine + QStringLiteral("/_sauvegardes")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray octets_de(const QString& chemin)
{
    QFile f(chemin);
    // A file that cannot be opened gives an empty array, so a missing file and an empty one
    // compare equal here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The zip's bytes with `changer` applied: a damaged copy of a good backup.
QString copie_changee(const QString& source, const QString& cible, const std::function<void(QByteArray&)>& changer)
{
    QByteArray o = octets_de(source);
    changer(o);
    poser_fichier(cible, o);
    return cible;
}

// How long the second program takes to do this, in milliseconds: the moments to stop it are
// spread over that time.
qint64 duree(const QStringList& arguments)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral(AIDE_SAUVEGARDE), arguments);
    // Waits at most two minutes; if the program is still running then, the time returned is simply
    // that wait.
    p.waitForFinished(120000);
    return t.elapsed();
}

// kill -9, on the process itself alone: one that has ended has no number any more, and a
// signal to number 0 would go to the whole group, this test included.
void arreter(QProcess& p)
{
    const qint64 pid = p.processId();
    // processId() is 0 once the process has ended, which the guard catches before kill() could
    // reach the whole group.
    if (pid > 0 && p.state() != QProcess::NotRunning)
        ::kill(pid_t(pid), SIGKILL);
}

// A zip made by hand, entries in the order given.
void zip_fait_main(const QString& chemin, const QList<QPair<QByteArray, QByteArray>>& entrees)
{
    int e = 0;
    // ZIP_TRUNCATE replaces whatever file is already at that path, so the same name can be rebuilt
    // for each data row.
    zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    // QVERIFY in a helper only returns from the helper; the failure is still recorded on the
    // running test.
    QVERIFY(z);
    for (const auto& [nom, octets] : entrees)
        zip_file_add(z, nom.constData(), zip_source_buffer(z, octets.constData(), zip_uint64_t(octets.size()), 0), 0);
    QCOMPARE(zip_close(z), 0);
}

// Text of the zumi-sauvegarde.txt entry with a version-1 first line; the plus_recente case writes
// the same entry with version 2 instead.
const QByteArray description_v1 = "ZUMI sauvegarde 1\r\nmoment=2026-12-01T08:00:00\r\n";

} // namespace

// Each test starts from a fresh temporary class folder built by init(), backs it up or restores
// into it, and checks the folder's full contents byte for byte before and after.
class TestSauvegarde : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and every data row, so no test sees
    // another's files.
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder with
        // everything the last test left.
        dossier = std::make_unique<QTemporaryDir>();
        racine = dossier->path();
        // The counts checked after a backup of this folder, {3, 15, 300, 4}, follow these
        // arguments: 3, then 3 × 5 = 15, then 15 × 20 = 300, then 4.
        remplir_dossier(racine, 3, 5, 20, 4);
        lieux = lieux_essai(racine);
    }

    void tout_revient_octet_pour_octet()
    {
        const QMap<QString, QByteArray> avant = contenu_dossier(racine);
        const QString zip = racine + QStringLiteral("/copie.zip");
        Comptes c;
        QVERIFY(ecrire(lieux, zip, nullptr, &c));
        QCOMPARE(c, (Comptes { 3, 15, 300, 4 }));
        QFile::remove(zip + QStringLiteral("x"));
        // Everything changed, a class and a pupil added, a results file and an exercise gone.
        remplir_dossier(racine, 4, 6, 25, 4, 7);
        QFile::remove(lieux.bilan + QStringLiteral("ZUM_0101.DAT"));
        QFile::remove(lieux.exercices + QStringLiteral("EX0002.ZUM"));
        QString erreur, garde;
        // An empty Choix restores everything; the fixed moment 2026-03-07 10:00 is what names the
        // kept state "zumi-2026-03-07-100000.zip" below.
        QVERIFY2(restaurer(lieux, zip, {}, QDateTime(QDate(2026, 3, 7), QTime(10, 0)), &erreur, &garde), qPrintable(erreur));
        QMap<QString, QByteArray> apres = contenu_dossier(racine);
        // The backup itself lies inside the folder and was not there before, so it is left out of
        // the comparison.
        apres.remove(QStringLiteral("copie.zip"));
        QMap<QString, QByteArray> attendu = avant;
        // Exercises written since are kept: a restore never deletes a teacher's exercise.
        for (auto it = apres.cbegin(); it != apres.cend(); ++it)
            if (it.key().startsWith(QLatin1String("ZUM/")) && !attendu.contains(it.key()))
                attendu.insert(it.key(), *it);
        // Comparing the names first makes a failure show which files differ before the byte
        // comparison of all of them.
        QCOMPARE(apres.keys(), attendu.keys());
        QVERIFY(apres == attendu);
        // The state before the restore was kept, and restores in turn.
        QCOMPARE(QFileInfo(garde).fileName(), QStringLiteral("zumi-2026-03-07-100000.zip"));
        const auto gardee = sauvegarde::lire(garde);
        QVERIFY(gardee);
        // The kept state is the folder just before the restore: 4 classes, 4 × 6 = 24 pupils, 24 ×
        // 25 = 600 lines less the 25 of the removed ZUM_0101.DAT gives 575, and 4 exercises less
        // EX0002 gives 3.
        QCOMPARE(gardee->comptes, (Comptes { 4, 24, 575, 3 }));
    }

    void une_classe_ou_un_eleve_seulement_data()
    {
        QTest::addColumn<int>("portee");
        QTest::addColumn<QStringList>("revenus");
        // With the Choix {portee, 1, 2} used below, a class restore brings back the GROUPE01
        // files, its list and the five results files ZUM_0100 to ZUM_0104, and a pupil restore
        // brings back only ZUM_0102.DAT.
        QTest::addRow("classe") << int(Portee::Classe)
                                << QStringList { "_groupes/GROUPE01.DAT", "_groupes/GROUPE01.PAR", "_bilan/ZUM_01.LST",
                                       "_bilan/ZUM_0100.DAT", "_bilan/ZUM_0101.DAT", "_bilan/ZUM_0102.DAT",
                                       "_bilan/ZUM_0103.DAT", "_bilan/ZUM_0104.DAT" };
        QTest::addRow("eleve") << int(Portee::Eleve) << QStringList { "_bilan/ZUM_0102.DAT" };
    }
    void une_classe_ou_un_eleve_seulement()
    {
        QFETCH(int, portee);
        QFETCH(QStringList, revenus);
        const QMap<QString, QByteArray> avant = contenu_dossier(racine);
        const QString zip = racine + QStringLiteral("/copie.zip");
        QVERIFY(ecrire(lieux, zip));
        // Every file now differs from the backup, so each file the restore leaves alone can be
        // told from one it brings back.
        remplir_dossier(racine, 3, 5, 20, 4, 9);
        // A pupil's results written since the backup: part of the class, gone with its restore.
        poser_fichier(lieux.bilan + QStringLiteral("ZUM_0107.DAT"), "nouveau\r\n");
        const QMap<QString, QByteArray> change = contenu_dossier(racine);
        QString erreur, garde;
        // Class 1 and pupil 2 are the numbers that match GROUPE01 and ZUM_0102 in the data rows.
        QVERIFY2(restaurer(lieux, zip, { Portee(portee), 1, 2 }, QDateTime::currentDateTime(), &erreur, &garde),
            qPrintable(erreur));
        QMap<QString, QByteArray> apres = contenu_dossier(racine);
        apres.remove(QStringLiteral("copie.zip"));
        // The state kept first holds the part restored, and says so.
        const auto gardee = sauvegarde::lire(garde);
        QVERIFY(gardee);
        QCOMPARE(int(gardee->partie.portee), portee);
        QStringList attendus = revenus;
        // ZUM_0107.DAT belonged to class 1 at the time of the restore, so the kept state of a
        // class holds it too; a pupil restore keeps only that pupil's file.
        if (portee == int(Portee::Classe))
            attendus << "_bilan/ZUM_0107.DAT";
        attendus.sort();
        QCOMPARE(QStringList(gardee->fichiers.keys()), attendus);
        // Each file is in one of three cases: brought back as in the backup, the new ZUM_0107.DAT
        // (deleted only by a class restore), or left as it was changed.
        for (auto it = change.cbegin(); it != change.cend(); ++it) {
            if (it.key() == QLatin1String("copie.zip"))
                continue;
            if (revenus.contains(it.key()))
                QCOMPARE(apres.value(it.key()), avant.value(it.key()));
            else if (it.key() == QLatin1String("_bilan/ZUM_0107.DAT"))
                QCOMPARE(apres.contains(it.key()), portee != int(Portee::Classe));
            else
                QVERIFY2(apres.value(it.key()) == *it, qPrintable(it.key()));
        }
        // "Everything" from that backup of a part is that part: the folder is as before the restore.
        QVERIFY2(restaurer(lieux, garde, {}, QDateTime::currentDateTime(), &erreur), qPrintable(erreur));
        QMap<QString, QByteArray> defait = contenu_dossier(racine);
        QMap<QString, QByteArray> change_sans = change;
        change_sans.remove(QStringLiteral("copie.zip"));
        defait.remove(QStringLiteral("copie.zip"));
        // Equality with the changed folder shows the kept state undoes everything, ZUM_0107.DAT
        // included.
        QVERIFY(defait == change_sans);
    }

    void sauvegarde_refusee_rien_ne_change_data()
    {
        QTest::addColumn<QString>("cas");
        // Ten ways a restore must refuse: no file, an empty file, plain text, a zip without the
        // description, a cut zip, one changed byte, an entry name climbing out with "..", a newer
        // version, a class not in the backup, and a symbolic link.
        for (const char* cas : { "absente", "vide", "texte", "zip_etranger", "tronquee", "octet_change", "nom_hors_dossier",
                 "plus_recente", "classe_absente", "lien" })
            QTest::addRow("%s", cas) << QString::fromLatin1(cas);
    }
    void sauvegarde_refusee_rien_ne_change()
    {
        QFETCH(QString, cas);
        const QString bonne = racine + QStringLiteral("/bonne.zip");
        QVERIFY(ecrire(lieux, bonne));
        // The folder is changed after the good backup, so a restore that wrote anything before
        // refusing would show in the comparison.
        remplir_dossier(racine, 3, 5, 20, 4, 3);
        const QString mauvaise = racine + QStringLiteral("/mauvaise.zip");
        Choix choix;
        // For "absente" none of the branches writes mauvaise.zip, so the restore is given a path
        // with no file.
        if (cas == QLatin1String("vide"))
            poser_fichier(mauvaise, QByteArray());
        else if (cas == QLatin1String("texte"))
            poser_fichier(mauvaise, "Ceci n'est pas une sauvegarde.\r\n");
        else if (cas == QLatin1String("zip_etranger"))
            zip_fait_main(mauvaise, { { "_groupes/GROUPE00.DAT", QByteArray(792, ' ') }, { "lisez-moi.txt", "Bonjour" } });
        else if (cas == QLatin1String("tronquee"))
            copie_changee(bonne, mauvaise, [](QByteArray& o) { o.chop(o.size() / 3); });
        else if (cas == QLatin1String("octet_change"))
            // One byte of a results file's packed data: only its sum can tell.
            copie_changee(bonne, mauvaise, [](QByteArray& o) {
                const qsizetype i = o.indexOf("_bilan/ZUM_0102.DAT");
                // XOR with 0x20 flips one bit, so the byte is always different from before while
                // the file keeps its size.
                o[i + 40] = char(o[i + 40] ^ 0x20);
            });
        else if (cas == QLatin1String("nom_hors_dossier"))
            zip_fait_main(mauvaise, { { "zumi-sauvegarde.txt", description_v1 }, { "_bilan/../../evade.txt", "x" } });
        else if (cas == QLatin1String("plus_recente"))
            zip_fait_main(mauvaise, { { "zumi-sauvegarde.txt", "ZUMI sauvegarde 2\r\n" }, { "_bilan/ZUM_0000.DAT", "x" } });
        else if (cas == QLatin1String("classe_absente"))
            choix = { Portee::Classe, 42, -1 };
        else if (cas == QLatin1String("lien"))
            QFile::link(bonne, mauvaise);
        const QString zip = cas == QLatin1String("classe_absente") ? bonne : mauvaise;
        const QMap<QString, QByteArray> avant = contenu_dossier(racine);
        const QStringList sauvegardes_avant = noms_sauvegardes(racine);
        QString raison;
        // A refusal must give a reason, leave every file as it was and add no kept state to the
        // backup folder.
        QVERIFY(!restaurer(lieux, zip, choix, QDateTime::currentDateTime(), &raison));
        QVERIFY(!raison.isEmpty());
        QVERIFY(contenu_dossier(racine) == avant);
        QCOMPARE(noms_sauvegardes(racine), sauvegardes_avant);
    }

    void conservation_data()
    {
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<QStringList>("retires");
        // Every case is judged from this day, 2026-12-13.
        const QDate auj(2026, 12, 13);
        QStringList tous;
        // Every day of the last 400 days.
        for (int j = 0; j < 400; ++j)
            tous << nom_du_jour(auj.addDays(-j));
        QStringList retires;
        for (const QString& n : tous) {
            const QDate d = date_du_nom(n);
            // daysTo() < 14 keeps today and the 13 days before it: 2026-11-30 is kept, 2026-11-29
            // is not.
            const bool recent = d.daysTo(auj) < 14;
            // Months are counted as year × 12 + month: 2026-01-01 is 24324 − 24313 = 11 months
            // back and kept, 2025-12-01 is 12 back and removed.
            const bool mensuel = d.day() == 1 && (auj.year() * 12 + auj.month()) - (d.year() * 12 + d.month()) < 12;
            if (!recent && !mensuel)
                retires << n;
        }
        QTest::addRow("chaque jour") << tous << retires;
        // Gaps (holidays): the first of each month is whatever day it came.
        QTest::addRow("vacances") << QStringList { "zumi-2026-07-04.zip", "zumi-2026-07-09.zip", "zumi-2026-08-28.zip",
            "zumi-2026-12-01.zip", "zumi-2026-12-12.zip", "zumi-2026-12-12-101500.zip", "zumi-2025-11-30.zip",
            "autre.zip", "zumi-2027-01-01.zip" }
                                  << QStringList { "zumi-2026-07-09.zip", "zumi-2025-11-30.zip" };
    }
    void conservation()
    {
        QFETCH(QStringList, noms);
        QFETCH(QStringList, retires);
        QStringList r = a_retirer(noms, QDate(2026, 12, 13));
        // Only which names are removed matters, not the order a_retirer gives them in.
        r.sort();
        retires.sort();
        QCOMPARE(r, retires);
    }

    void sauvegarde_du_jour()
    {
        // A stopped backup's hidden leftover goes; an old backup goes by the rule.
        QDir().mkpath(lieux.sauvegardes);
        // A hidden temporary named after the day, as a stopped backup leaves it.
        poser_fichier(lieux.sauvegardes + QStringLiteral(".zumi-2026-12-13.zip.999.tmp"), "moitie");
        // 2025-10-20 is 14 months back by the month count above, so the rule removes it.
        poser_fichier(lieux.sauvegardes + QStringLiteral("zumi-2025-10-20.zip"), "vieille");
        const IssueJour premiere = du_jour(lieux, QDate(2026, 12, 13));
        QCOMPARE(int(premiere.jour), int(Jour::Faite));
        // After the day's backup, both the leftover and the old backup are gone.
        QCOMPARE(noms_sauvegardes(racine), QStringList { "zumi-2026-12-13.zip" });
        const QByteArray faite = octets_de(lieux.sauvegardes + QStringLiteral("zumi-2026-12-13.zip"));
        // The same day again: nothing written, whatever changed.
        remplir_dossier(racine, 3, 5, 20, 4, 1);
        // DejaFaite already on the same day: the check at 275 shows the file is not even
        // rewritten.
        QCOMPARE(int(du_jour(lieux, QDate(2026, 12, 13)).jour), int(Jour::DejaFaite));
        QCOMPARE(octets_de(lieux.sauvegardes + QStringLiteral("zumi-2026-12-13.zip")), faite);
        QCOMPARE(int(du_jour(lieux, QDate(2026, 12, 14)).jour), int(Jour::Faite));
        const QList<Fiche> fiches = lister(lieux.sauvegardes);
        // The backups of the 13th and of the 14th are both listed.
        QCOMPARE(fiches.size(), 2);
        QCOMPARE(fiches[0].comptes, (Comptes { 3, 15, 300, 4 }));
    }

    void deux_ordinateurs_une_sauvegarde()
    {
        // Bigger data, so that the first is still writing when the others come.
        remplir_dossier(racine, 10, 44, 100, 50);
        QList<QProcess*> p;
        for (int i = 0; i < 4; ++i) {
            p << new QProcess(this);
            // The four processes run the helper's "jour" command on the same folder and day, as
            // four computers sharing it would.
            p.last()->start(QStringLiteral(AIDE_SAUVEGARDE), { "jour", racine, "2026-12-13" });
        }
        QStringList dits;
        for (QProcess* q : p) {
            QVERIFY(q->waitForFinished(60000));
            dits << QString::fromLatin1(q->readAllStandardOutput().trimmed());
        }
        dits.sort();
        // Sorted, the outputs must be exactly one "faite" and three "deja": only one process
        // writes the day's backup.
        QCOMPARE(dits, (QStringList { "deja", "deja", "deja", "faite" }));
        // filter() matches substrings, so a leftover such as ".zumi-2026-12-13.zip.999.tmp" would
        // also appear here and fail the check.
        QCOMPARE(noms_sauvegardes(racine).filter(QStringLiteral(".zip")), QStringList { "zumi-2026-12-13.zip" });
    }

    void tue_pendant_sauvegarde_ou_restauration()
    {
        // 400 lines per pupil lengthen both the backup and the restore, so the ten stopping
        // moments fall at different stages.
        remplir_dossier(racine, 10, 44, 400, 50);
        const QMap<QString, QByteArray> donnees = contenu_dossier(racine);
        QTemporaryDir ailleurs;
        // The good backup is kept in another folder, so it is no part of racine's contents
        // compared below.
        const QString bonne = ailleurs.filePath(QStringLiteral("bonne.zip"));
        QVERIFY(ecrire(lieux, bonne));
        // Stopped at many moments of a backup: the data untouched, no backup but a whole one.
        const qint64 duree_sauvegarde = duree({ "ecrire", racine, ailleurs.filePath(QStringLiteral("mesure.zip")) });
        for (int dixiemes = 1; dixiemes <= 10; ++dixiemes) {
            QProcess p;
            p.start(QStringLiteral(AIDE_SAUVEGARDE), { "jour", racine, "2026-12-13" });
            QVERIFY(p.waitForStarted());
            // qWait() keeps processing events while it waits, then the process is stopped at 10 %,
            // 20 % … 100 % of the measured time.
            QTest::qWait(int(duree_sauvegarde * dixiemes / 10));
            arreter(p);
            p.waitForFinished();
            QVERIFY(contenu_dossier(racine) == donnees);
            for (const QString& n : noms_sauvegardes(racine))
                if (!n.startsWith(QLatin1Char('.')))
                    QVERIFY2(sauvegarde::lire(lieux.sauvegardes + n).has_value(), qPrintable(n));
            // Removing the day's backup, if one was finished, makes the next round write it again
            // from the start.
            QFile::remove(lieux.sauvegardes + QStringLiteral("zumi-2026-12-13.zip"));
        }
        // The next backup clears what a stopped one left.
        QCOMPARE(int(du_jour(lieux, QDate(2026, 12, 13)).jour), int(Jour::Faite));
        QCOMPARE(noms_sauvegardes(racine).filter(QStringLiteral(".tmp")), QStringList());

        // Stopped at many moments of a restore: every file is whole, as it was or as backed up.
        remplir_dossier(racine, 10, 44, 400, 50, 5);
        const QMap<QString, QByteArray> changees = contenu_dossier(racine);
        const qint64 duree_restauration = duree({ "restaurer", racine, bonne });
        // Five rounds, stopped at 1, 3, 5, 7 and 9 tenths of the measured restore.
        for (int dixiemes = 1; dixiemes <= 10; dixiemes += 2) {
            // Each round starts from the same changed folder, so every file is either as changed
            // or as backed up.
            remplir_dossier(racine, 10, 44, 400, 50, 5);
            QProcess p;
            p.start(QStringLiteral(AIDE_SAUVEGARDE), { "restaurer", racine, bonne });
            QVERIFY(p.waitForStarted());
            QTest::qWait(int(duree_restauration * dixiemes / 10));
            arreter(p);
            p.waitForFinished();
            const QMap<QString, QByteArray> vu = contenu_dossier(racine);
            for (auto it = vu.cbegin(); it != vu.cend(); ++it) {
                const QString nom = QFileInfo(it.key()).fileName();
                if (nom.startsWith(QLatin1Char('.')))
                    continue; // a lock or a hidden leftover, which no list shows
                // A file found in neither map would compare with an empty array and fail, so a
                // half-written file is caught.
                QVERIFY2(*it == donnees.value(it.key()) || *it == changees.value(it.key()), qPrintable(it.key()));
            }
        }
        // A full restore after all these stops still brings back every backed-up file.
        QVERIFY(restaurer(lieux, bonne, {}, QDateTime::currentDateTime()));
        QMap<QString, QByteArray> fin = contenu_dossier(racine);
        for (auto it = donnees.cbegin(); it != donnees.cend(); ++it)
            QVERIFY2(fin.value(it.key()) == *it, qPrintable(it.key()));
    }

    void disque_plein()
    {
        // mount needs root, so the test is skipped otherwise.
        if (::geteuid() != 0)
            QSKIP("mounting a small disk needs root");
        remplir_dossier(racine, 3, 44, 200, 20);
        QDir().mkpath(lieux.sauvegardes);
        // A 64 KiB tmpfs mounted over the backup folder makes the day's backup run out of space.
        if (QProcess::execute(QStringLiteral("mount"), { "-t", "tmpfs", "-o", "size=64k", "tmpfs", lieux.sauvegardes }) != 0)
            QSKIP("no tmpfs");
        const QMap<QString, QByteArray> avant = contenu_dossier(racine);
        const IssueJour issue = du_jour(lieux, QDate(2026, 12, 13));
        // The listing is taken before the umount, which would show the empty folder underneath
        // instead.
        const QStringList restes = QDir(lieux.sauvegardes).entryList(QDir::Files | QDir::Hidden);
        // Unmounting comes before the checks, since a failing QCOMPARE returns at once and would
        // leave the disk mounted.
        QProcess::execute(QStringLiteral("umount"), { lieux.sauvegardes });
        QCOMPARE(int(issue.jour), int(Jour::Echec));
        QVERIFY(issue.disque_plein);
        QVERIFY(!issue.erreur.isEmpty());
        // Not even a hidden temporary file may remain on the full disk.
        QCOMPARE(restes, QStringList());
        QVERIFY(contenu_dossier(racine) == avant);
    }

    void sauvegarde_d_un_jour_passe()
    {
        // Written by the program of an earlier day and kept as it came out.
        const QString ancienne = QStringLiteral(ZUMI_DONNEES_TEST "/results/zumi-2026-12-01.zip");
        const auto c = sauvegarde::lire(ancienne);
        QVERIFY(c);
        // The backup holds 2 classes, 4 pupils, 12 lines and 2 exercises.
        QCOMPARE(c->comptes, (Comptes { 2, 4, 12, 2 }));
        QString erreur;
        QVERIFY2(restaurer(lieux, ancienne, {}, QDateTime::currentDateTime(), &erreur), qPrintable(erreur));
        QMap<QString, QByteArray> apres = contenu_dossier(racine);
        // Three CR LF ends mean three lines in that pupil's results.
        QCOMPARE(apres.value(QStringLiteral("_bilan/ZUM_0001.DAT")).count("\r\n"), 3);
        // init() made three classes and the backup holds two, so a full restore removes the third
        // class's GROUPE02.DAT.
        QVERIFY(!apres.contains(QStringLiteral("_groupes/GROUPE02.DAT")));
        QCOMPARE(apres.value(QStringLiteral("_groupes/GROUPE01.PAR")), QByteArray("Classe 1\r\n-\r\n 0 \r\n"));
    }

    void ligne_de_commande_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("change");
        // '@' stands for the test folder and is replaced in ligne_de_commande() once racine is
        // known.
        const QString zip = QStringLiteral("@/copie.zip");
        QTest::addRow("sauvegarder") << QStringList { "--sauvegarder", zip } << int(Reussi) << false;
        QTest::addRow("sans fichier") << QStringList { "--sauvegarder" } << int(Usage) << false;
        // "--tout" is not an option, so the command line is a usage error.
        QTest::addRow("option inconnue") << QStringList { "--restaurer", "@/ancienne.zip", "--tout" } << int(Usage) << false;
        QTest::addRow("classe pas un nombre") << QStringList { "--restaurer", "@/ancienne.zip", "--classe", "x" } << int(Usage)
                                              << false;
        // "--classe 0" is a usage error, while "--classe 9" below is refused because that class is
        // not in the backup.
        QTest::addRow("classe 0") << QStringList { "--restaurer", "@/ancienne.zip", "--classe", "0" } << int(Usage) << false;
        QTest::addRow("dossier absent") << QStringList { "--sauvegarder", "@/absent/copie.zip" } << int(EcritureImpossible)
                                        << false;
        QTest::addRow("fichier absent") << QStringList { "--restaurer", "@/absente.zip" } << int(Refusee) << false;
        // A class's .PAR file is no backup, so it is refused, not a usage error.
        QTest::addRow("pas une sauvegarde") << QStringList { "--restaurer", "@/_groupes/GROUPE00.PAR" } << int(Refusee) << false;
        QTest::addRow("classe absente") << QStringList { "--restaurer", "@/ancienne.zip", "--classe", "9" } << int(Refusee)
                                        << false;
        QTest::addRow("restaurer") << QStringList { "--restaurer", "@/ancienne.zip" } << int(Reussi) << true;
        QTest::addRow("restaurer une classe") << QStringList { "--restaurer", "@/ancienne.zip", "--classe", "2" } << int(Reussi)
                                              << true;
    }
    void ligne_de_commande()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(bool, change);
        // EtatCommun points at the same test folders as lieux, so the command reads and writes the
        // same files as the direct calls.
        EtatCommun etat;
        etat.chemin_programme = racine + QStringLiteral("/");
        etat.chemin_groupes = lieux.groupes;
        etat.chemin_bilan = lieux.bilan;
        etat.chemin_ressources = lieux.ressources;
        etat.captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
        // ancienne.zip is written before the change on the next line, so restoring it changes the
        // folder.
        QVERIFY(ecrire(lieux, racine + QStringLiteral("/ancienne.zip")));
        remplir_dossier(racine, 3, 5, 20, 4, 2);
        const QMap<QString, QByteArray> avant = contenu_dossier(racine);
        for (QString& a : arguments)
            a.replace(QLatin1Char('@'), racine);
        // Every row, including the usage errors, must be recognised as a backup command.
        QVERIFY(commande_demandee(arguments));
        QString sortie, erreurs;
        QCOMPARE(executer_commande(arguments, etat, &sortie, &erreurs), code);
        // One line, on the right stream.
        QCOMPARE(sortie.isEmpty(), code != Reussi);
        QCOMPARE(erreurs.isEmpty(), code == Reussi);
        QMap<QString, QByteArray> apres = contenu_dossier(racine);
        apres.remove(QStringLiteral("copie.zip"));
        apres.remove(QStringLiteral("ancienne.zip"));
        QMap<QString, QByteArray> avant_sans = avant;
        avant_sans.remove(QStringLiteral("ancienne.zip"));
        // Both backup files are taken out of both sides, so only a change to the class data
        // counts.
        QCOMPARE(apres != avant_sans, change);
        // A successful --sauvegarder must leave a backup that lire() reads back.
        if (arguments.first() == QLatin1String("--sauvegarder") && code == Reussi)
            QVERIFY(sauvegarde::lire(racine + QStringLiteral("/copie.zip")));
    }

private:
    // Owned by the test object and replaced in each init(), which removes the previous folder.
    std::unique_ptr<QTemporaryDir> dossier;
    QString racine;
    // The folder paths from lieux_essai(): groupes, bilan, ressources, exercices and sauvegardes
    // are used here.
    Lieux lieux;
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no window system needed.
QTEST_GUILESS_MAIN(TestSauvegarde)
#include "tst_sauvegarde.moc"
