// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "platform/cp1252.h"
#include "platform/fichiers.h"
#include "platform/lanceur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <functional>

#include <unistd.h>

// Tests of the code-page tables, case-blind file lookup, parallel tasks, the private print folder
// and the document launcher. Each slot builds its files in a QTemporaryDir, so nothing outlives
// the slot; the slots that move TMPDIR put its earlier value back right after the call under test.
class TstPlateforme : public QObject
{
    Q_OBJECT

    static void ecrire(const QString& chemin, const QByteArray& octets)
    {
        // Opening with WriteOnly truncates any existing file. A failed open records the failure
        // and returns from this helper only, so the calling slot goes on.
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }

    // The system's reading of the bytes in that code page; false when iconv cannot run.
    static bool par_iconv(const char* code, const QByteArray& octets, QString* texte)
    {
        QProcess iconv;
        // The code page name goes straight to iconv's -f option; the output is asked for in UTF-8
        // so that QString::fromUtf8 can read it back.
        iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QString::fromLatin1(code), QStringLiteral("-t"), QStringLiteral("UTF-8")});
        if (!iconv.waitForStarted())
            return false;
        // All bytes are written before the write channel closes; closing it gives iconv its end of
        // input, without which it would keep waiting for more.
        iconv.write(octets);
        iconv.closeWriteChannel();
        // A non-zero exit, as when iconv does not know the code page or cannot convert a byte,
        // counts as unavailable, so the caller skips rather than fails.
        if (!iconv.waitForFinished() || iconv.exitCode() != 0)
            return false;
        *texte = QString::fromUtf8(iconv.readAllStandardOutput());
        return true;
    }

private slots:
    // The table must agree with the system's converter on every defined byte.
    void cp1252_comme_iconv()
    {
        QByteArray tous;
        // The five bytes left out are unassigned in Windows-1252, so iconv has no character to
        // compare them with. Byte 0 stays in: a QString holds a NUL like any other character.
        for (int b = 0; b < 256; ++b)
            if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
                tous.append(char(b));
        QString attendu;
        if (!par_iconv("CP1252", tous, &attendu))
            QSKIP("iconv not available");
        QCOMPARE(cp1252::decoder(tous), attendu);
    }

    // DOS files are read through the whole code page 850 table: every byte, as the system reads it.
    void cp850_comme_iconv()
    {
        QByteArray tous;
        for (int b = 0; b < 256; ++b)
            tous.append(char(b));
        QString attendu;
        if (!par_iconv("CP850", tous, &attendu))
            QSKIP("iconv not available");
        // Code page 850 assigns all 256 bytes, one character each, so iconv's output must be
        // exactly 256 characters; this also keeps attendu[b] in range below.
        QCOMPARE(attendu.size(), 256);
        const QString lu = cp1252::decoder_dos(tous);
        // Compared byte by byte rather than as whole strings, so a mismatch reports the byte in
        // two hex digits and both code points in four.
        for (int b = 0; b < 256; ++b)
            QVERIFY2(lu[b] == attendu[b],
                qPrintable(QStringLiteral("byte %1: U+%2, iconv U+%3")
                               .arg(b, 2, 16, QLatin1Char('0'))
                               .arg(lu[b].unicode(), 4, 16, QLatin1Char('0'))
                               .arg(attendu[b].unicode(), 4, 16, QLatin1Char('0'))));
    }

    void cp1252_aller_retour_et_refus()
    {
        QByteArray tous;
        for (int b = 0; b < 256; ++b)
            tous.append(char(b));
        // Decoding all 256 bytes and encoding them back must give the same bytes, so every byte
        // decodes to a character that encodes back to that very byte, the five unassigned ones
        // included.
        QCOMPARE(cp1252::encoder(cp1252::decoder(tous)), tous);
        // é, € and — land on E9, 80 and 97; the last two lie in the 0x80–0x9F range, where this
        // code page differs from Latin-1.
        QCOMPARE(cp1252::encoder(QStringLiteral("é€—")), QByteArray("\xE9\x80\x97"));
        // One byte per character, even for what the code page cannot hold.
        QCOMPARE(cp1252::encoder(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
        // representable draws the line filtrer uses: U+0153 (œ) has a byte in the code page and
        // stays, while U+4E2D has none and is dropped, not replaced by '?' as encoder does.
        QVERIFY(!cp1252::representable(QChar(0x4E2D)));
        QVERIFY(cp1252::representable(QChar(0x0153)));
        QCOMPARE(cp1252::filtrer(QStringLiteral("Zoé\u4E2D\u0153")), QStringLiteral("Zoé\u0153"));
        // Bytes 82, 85 and 87 read as é, à and ç under code page 850; decoder, with the Windows
        // table, would give other characters for them.
        QCOMPARE(cp1252::decoder_dos(QByteArray("\x82\x85\x87")), QStringLiteral("éàç"));
    }

    void fichiers_sans_casse()
    {
        QTemporaryDir d;
        // Two spellings that fit the pattern, plus a folder whose name fits too: lister returns
        // files only, so GROUPE99.DAT is left out.
        ecrire(d.filePath(QStringLiteral("Groupe01.dat")), "x");
        ecrire(d.filePath(QStringLiteral("GROUPE00.DAT")), "x");
        ecrire(d.filePath(QStringLiteral("autre.txt")), "x");
        QDir(d.path()).mkdir(QStringLiteral("GROUPE99.DAT"));
        // By default the list comes sorted, GROUPE00.DAT before Groupe01.dat. With false as the
        // third argument the test does not rely on the order, so it sorts the result before
        // comparing.
        QCOMPARE(fichiers::lister(d.path(), QStringLiteral("GROUPE*.DAT")),
                 (QStringList{QStringLiteral("GROUPE00.DAT"), QStringLiteral("Groupe01.dat")}));
        QStringList en_vrac = fichiers::lister(d.path(), QStringLiteral("groupe0?.dat"), false);
        en_vrac.sort();
        QCOMPARE(en_vrac, (QStringList { QStringLiteral("GROUPE00.DAT"), QStringLiteral("Groupe01.dat") }));
        QCOMPARE(
            fichiers::lister(d.path(), QStringLiteral("*.txt")), QStringList { QStringLiteral("autre.txt") });
        QCOMPARE(fichiers::lister(d.path(), QStringLiteral("roupe*")), QStringList()); // the whole name
        // A missing folder gives an empty list rather than an error.
        QCOMPARE(fichiers::lister(d.path() + QStringLiteral("/absent"), QStringLiteral("*")), QStringList());
        // chercher returns the spelling found on disk; for a name that is not there, it joins the
        // given name to the folder without doubling a trailing '/'.
        QCOMPARE(fichiers::chercher(d.path(), QStringLiteral("groupe01.DAT")), d.path() + QStringLiteral("/Groupe01.dat"));
        QCOMPARE(fichiers::chercher(d.path() + QLatin1Char('/'), QStringLiteral("neuf.dat")), d.path() + QStringLiteral("/neuf.dat"));
        // chercher_chemin takes one full path and matches its last part case-blind within its
        // folder.
        QCOMPARE(fichiers::chercher_chemin(d.path() + QStringLiteral("/AUTRE.TXT")), d.path() + QStringLiteral("/autre.txt"));
        QVERIFY(fichiers::dossier_temporaire().endsWith(QLatin1Char('/')));
    }

    // A lookup in a folder read once answers as a lookup that reads the folder each time.
    void recherche_par_lecture_unique_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("attendu");
        QTest::addRow("exact") << "Groupe01.dat"
                               << "Groupe01.dat";
        QTest::addRow("other case") << "GROUPE01.DAT"
                                    << "Groupe01.dat";
        // A name that exists exactly as given wins over another spelling. A name that matches only
        // in other cases, as Groupe00.Dat does, takes the lowest spelling by code unit:
        // GROUPE00.DAT comes before groupe00.dat because 'G' is 0x47 and 'g' is 0x67.
        QTest::addRow("exact among two spellings") << "groupe00.dat"
                                                   << "groupe00.dat";
        QTest::addRow("lowest of two spellings") << "Groupe00.Dat"
                                                 << "GROUPE00.DAT";
        // Case folding reaches accented letters: É and È match é and è.
        QTest::addRow("accented, other case") << "ÉLÈVE.TXT"
                                              << "élève.txt";
        // Lookup, unlike lister, also finds folders.
        QTest::addRow("a folder") << "bilan"
                                  << "Bilan";
        // With no match the given spelling is kept, and contient is then false.
        QTest::addRow("missing: as given") << "Neuf.PAR"
                                           << "Neuf.PAR";
    }
    void recherche_par_lecture_unique()
    {
        QFETCH(QString, nom);
        QFETCH(QString, attendu);
        QTemporaryDir d;
        for (const char* n : { "Groupe01.dat", "GROUPE00.DAT", "groupe00.dat", "élève.txt" })
            ecrire(d.filePath(QString::fromUtf8(n)), "x");
        QVERIFY(QDir(d.path()).mkdir(QStringLiteral("Bilan")));
        // The expected path is built from the spelling the folder should yield. One row thus
        // checks the direct lookup and the snapshot, and contient must agree with whether that
        // path exists.
        const QString chemin = d.path() + QLatin1Char('/') + attendu;
        QCOMPARE(fichiers::chercher(d.path(), nom), chemin);
        const fichiers::Instantane lu(d.path());
        QCOMPARE(lu.chercher(nom), chemin);
        QCOMPARE(lu.contient(nom), QFileInfo::exists(chemin));
    }

    // A folder read once lists as a fresh listing does; a file added afterwards is found by the
    // next operation, which reads the folder again.
    void lecture_unique_puis_fichier_ajoute()
    {
        QTemporaryDir d;
        ecrire(d.filePath(QStringLiteral("b.DAT")), "x");
        ecrire(d.filePath(QStringLiteral("A.dat")), "x");
        QVERIFY(QDir(d.path()).mkdir(QStringLiteral("C.DAT")));
        // The snapshot is read before AJOUT.PAR exists. It lists as a fresh lister does, and both
        // leave the folder C.DAT out.
        const fichiers::Instantane avant(d.path());
        QCOMPARE(avant.lister(QStringLiteral("*.dat")), fichiers::lister(d.path(), QStringLiteral("*.dat")));
        QCOMPARE(avant.lister(QStringLiteral("*.dat")),
            (QStringList { QStringLiteral("A.dat"), QStringLiteral("b.DAT") }));
        // Before the file exists, chercher falls back to the name as asked.
        QCOMPARE(fichiers::chercher(d.path(), QStringLiteral("ajout.par")),
            d.filePath(QStringLiteral("ajout.par")));

        ecrire(d.filePath(QStringLiteral("AJOUT.PAR")), "x");
        QCOMPARE(fichiers::chercher(d.path(), QStringLiteral("ajout.par")),
            d.filePath(QStringLiteral("AJOUT.PAR")));
        // The earlier snapshot keeps what it read and misses the new file, while a new Instantane
        // finds it.
        QVERIFY(!avant.contient(QStringLiteral("ajout.par")));
        QCOMPARE(fichiers::Instantane(d.path()).chercher(QStringLiteral("ajout.par")),
            d.filePath(QStringLiteral("AJOUT.PAR")));
        QVERIFY(
            !fichiers::Instantane(d.path() + QStringLiteral("/absent")).contient(QStringLiteral("b.dat")));
    }

    // Documents with pupils' names go to a folder only this account can enter; a folder or link
    // of that name planted by someone else is never used.
    // Every task runs, at the same time where threads are free, and the call returns only once
    // all are done; tasks that themselves wait for others, deeper than the threads there are,
    // still finish.
    void en_parallele_attend_tout()
    {
        // faites counts finished tasks, ensemble the tasks running now, and plus_ensemble the most
        // ever running at once.
        std::atomic<int> faites { 0 };
        std::atomic<int> ensemble { 0 };
        std::atomic<int> plus_ensemble { 0 };
        QList<std::function<void()>> taches;
        for (int i = 0; i < 4; ++i)
            taches << [&] {
                const int n = ++ensemble;
                int vu = plus_ensemble;
                // Raises plus_ensemble to n unless it already holds as much: on failure
                // compare_exchange_weak reloads vu, and the loop ends once vu reaches n or the
                // exchange succeeds.
                while (n > vu && !plus_ensemble.compare_exchange_weak(vu, n)) { }
                // The 50 ms hold makes the four tasks overlap when threads are free, so a
                // plus_ensemble above 1 shows they ran together.
                QThread::msleep(50);
                --ensemble;
                ++faites;
            };
        fichiers::en_parallele(taches);
        // Checked right after the call, so a count of 4 shows that en_parallele waited for every
        // task.
        QCOMPARE(faites.load(), 4);
        QVERIFY(plus_ensemble.load() > 1);

        std::function<void(int)> emboite = [&](int profondeur) {
            if (profondeur == 0) {
                ++faites;
                return;
            }
            // Each level runs two tasks that call en_parallele again from inside a task. Depth 6
            // gives 2^6 = 64 leaves and 63 nested calls, far more waiting tasks than threads.
            // Capturing profondeur by reference relies on each call returning only once both tasks
            // are done.
            fichiers::en_parallele({ [&] { emboite(profondeur - 1); }, [&] { emboite(profondeur - 1); } });
        };
        faites = 0;
        emboite(6);
        QCOMPARE(faites.load(), 64);
    }

    void dossier_prive_data()
    {
        QTest::addColumn<QString>("place");
        // An empty place leaves the spot free; the other rows plant something at the exact path
        // dossier_prive would use.
        QTest::addRow("nothing there yet") << QString();
        QTest::addRow("folder open to all") << QStringLiteral("ouvert");
        QTest::addRow("link to another folder") << QStringLiteral("lien");
        QTest::addRow("plain file") << QStringLiteral("fichier");
    }
    void dossier_prive()
    {
        QFETCH(QString, place);
        QTemporaryDir tmp, ailleurs;
        const QByteArray avant = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        // The expected name is zumi- followed by the effective user id, inside TMPDIR.
        const QString attendu = tmp.path() + QStringLiteral("/zumi-") + QString::number(::geteuid());
        if (place == QLatin1String("ouvert")) {
            QVERIFY(QDir().mkdir(attendu));
            // 0x7777 sets every read, write and execute flag of QFile::Permissions, for the owner,
            // the user, the group and others.
            QVERIFY(QFile::setPermissions(attendu, QFile::Permissions(0x7777)));
        } else if (place == QLatin1String("lien")) {
            QVERIFY(QFile::link(ailleurs.path(), attendu));
        } else if (place == QLatin1String("fichier")) {
            ecrire(attendu, "x");
        }
        const QString prive = fichiers::dossier_prive();
        qputenv("TMPDIR", avant);
        QVERIFY(prive.endsWith(QLatin1Char('/')));
        QCOMPARE(QFileInfo(prive.chopped(1)).absolutePath(), QDir(tmp.path()).absolutePath());
        // The expected name is used only when nothing was planted there; a planted folder, link or
        // file makes dossier_prive pick another name in the same TMPDIR.
        QCOMPARE(prive == attendu + QLatin1Char('/'), place.isEmpty());
        const QFileInfo info(prive.chopped(1));
        QVERIFY(info.isDir() && !info.isSymLink());
        // 0x0077 covers the group and others flags, and none of them may be set.
        QCOMPARE(info.permissions() & QFile::Permissions(0x0077), QFile::Permissions());
        // Asked again, the same folder: printing twice replaces the earlier document.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        // TMPDIR is set again because it was put back before the checks above.
        QCOMPARE(fichiers::dossier_prive(), prive);
        qputenv("TMPDIR", avant);
    }

    // Print copies older than the age are removed from the private folder, nothing else is.
    void retirer_copies_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("age"); // minutes since last written
        QTest::addColumn<bool>("garde");
        QTest::addRow("copy of an earlier run") << QStringLiteral("ZUMI_bilan.rtf") << 60 << false;
        // One minute is under the five-minute age passed to retirer_copies, so this copy stays.
        // The lock file and the folder are old but are kept for what they are.
        QTest::addRow("copy just handed over") << QStringLiteral("ZUMI_Sortie.rtf") << 1 << true;
        QTest::addRow("word processor's lock") << QStringLiteral(".~lock.ZUMI_bilan.rtf#") << 60 << true;
        QTest::addRow("folder") << QStringLiteral("dossier") << 60 << true;
    }
    void retirer_copies()
    {
        QFETCH(QString, nom);
        QFETCH(int, age);
        QFETCH(bool, garde);
        QTemporaryDir tmp, ailleurs;
        const QByteArray avant = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        const QString prive = fichiers::dossier_prive();
        const QString chemin = prive + nom;
        if (nom == QLatin1String("dossier"))
            QVERIFY(QDir().mkdir(chemin));
        else
            ecrire(chemin, "{\\rtf1 }");
        // A link to a file elsewhere, however old, leaves that file alone.
        const QString dehors = ailleurs.filePath(QStringLiteral("garde.rtf"));
        ecrire(dehors, "x");
        // The link sits inside the private folder, while its target lies in another temporary
        // folder.
        QVERIFY(QFile::link(dehors, prive + QStringLiteral("lien.rtf")));
        // The planted entry and the link's target are both backdated by the row's age before
        // retirer_copies runs with five minutes as its limit.
        const auto date = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(age);
        for (const QString& f : { chemin, dehors })
            std::filesystem::last_write_time(QFile::encodeName(f).toStdString(), date);
        fichiers::retirer_copies(std::chrono::minutes(5));
        qputenv("TMPDIR", avant);
        QCOMPARE(QFileInfo::exists(chemin), garde);
        // Whether or not the link is removed, its target must survive.
        QVERIFY(QFileInfo::exists(dehors));
    }

    // A private XDG world: one association for RTF to a script that records its arguments.
    void lanceur_associations()
    {
        QTemporaryDir d;
        const QString apps = d.filePath(QStringLiteral("data/applications"));
        QVERIFY(QDir().mkpath(apps));
        QVERIFY(QDir().mkpath(d.filePath(QStringLiteral("config"))));
        // Every XDG variable points into the temporary folder, so no association of the user or
        // the system can answer.
        qputenv("XDG_DATA_HOME", d.filePath(QStringLiteral("data")).toUtf8());
        // The system's MIME database stays visible; its applications do not.
        QVERIFY(QDir().mkpath(d.filePath(QStringLiteral("systeme"))));
        QFile::link(QStringLiteral("/usr/share/mime"), d.filePath(QStringLiteral("systeme/mime")));
        qputenv("XDG_DATA_DIRS", d.filePath(QStringLiteral("systeme")).toUtf8());
        qputenv("XDG_CONFIG_HOME", d.filePath(QStringLiteral("config")).toUtf8());
        // The config dirs name a path that is never created, so no system-wide mimeapps.list is
        // read.
        qputenv("XDG_CONFIG_DIRS", d.filePath(QStringLiteral("vide")).toUtf8());

        const QString document = d.filePath(QStringLiteral("mon bilan.rtf"));
        ecrire(document, "{\\rtf1 }");
        // With no desktop entry yet, lancer reports PasDeProgramme rather than Echec.
        QCOMPARE(lanceur::lancer(document, document), lanceur::Resultat::PasDeProgramme);

        const QString trace = d.filePath(QStringLiteral("trace.txt"));
        const QString script = d.filePath(QStringLiteral("traitement.sh"));
        // The script writes each argument on its own line into trace, replacing the file on each
        // run.
        ecrire(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n").arg(trace).toUtf8());
        // Only the owner may read, write and run the script.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ecrire(apps + QStringLiteral("/traitement.desktop"),
               QStringLiteral("[Desktop Entry]\nType=Application\nName=T\nExec=%1 --vue %U\nMimeType=text/rtf;\n").arg(script).toUtf8());
        // Without a cache or a default, the application's own declaration is enough.
        QCOMPARE(lanceur::commande_pour(document, document).programme, script);
        // A default chosen by the user wins over any other declaration.
        ecrire(apps + QStringLiteral("/autre.desktop"),
            "[Desktop Entry]\nType=Application\nName=A\n"
            "Exec=/bin/true --a=x;;y %f\nMimeType=application/rtf;\n");
        QCOMPARE(lanceur::commande_pour(document, document).programme, QStringLiteral("/bin/true"));
        // Exec is one string: its ';' stay as written.
        QCOMPARE(
            lanceur::commande_pour(document, document).arguments, (QStringList { "--a=x;;y", document }));
        // From here on, the user's mimeapps.list names traitement.desktop as the default for
        // text/rtf, so the script is chosen again over /bin/true.
        ecrire(d.filePath(QStringLiteral("config/mimeapps.list")), "[Default Applications]\ntext/rtf=traitement.desktop\n");

        const lanceur::Commande c = lanceur::commande_pour(document, document);
        QCOMPARE(c.programme, script);
        // %U is replaced by the document's path as given, one argument after --vue.
        QCOMPARE(c.arguments, (QStringList{QStringLiteral("--vue"), document}));
        QCOMPARE(lanceur::lancer(document, document), lanceur::Resultat::Lance);
        // The program starts asynchronously, so QTRY_VERIFY polls until the trace is written, up
        // to its default timeout.
        QTRY_VERIFY(QFileInfo(trace).size() > 0);
        QFile f(trace);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The path with its space arrives as one argument: no shell split it.
        QCOMPARE(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("--vue"), document}));

        QFile::remove(script);
        // With the script's file gone, the association still names it, and lancer reports Echec
        // rather than PasDeProgramme.
        QCOMPARE(lanceur::lancer(document, document), lanceur::Resultat::Echec);
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TstPlateforme)
#include "tst_plateforme.moc"
