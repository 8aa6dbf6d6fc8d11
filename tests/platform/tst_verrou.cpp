// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "platform/fichiers.h"
#include "platform/verrou.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using fichiers::Verrou;

namespace {

void ecrire_a_cote(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

void poser_verrou(const QString& chemin_fichier, const QByteArray& contenu)
{
    QFile f(fichiers::chemin_verrou(chemin_fichier));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    f.write(contenu);
}

// The number of a process that has ended.
qint64 processus_fini()
{
    QProcess p;
    p.start(QStringLiteral("true"), QStringList {});
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999;
}

} // namespace

class tst_verrou : public QObject {
    Q_OBJECT
private slots:
    void init() { fichiers::regler_delais_verrou({ 300, 150, 4 }); }
    void cleanup() { fichiers::regler_delais_verrou({}); }

    void nom_du_verrou()
    {
        // Every spelling of the name shares one lock, hidden beside the file.
        QCOMPARE(fichiers::chemin_verrou("/a/_bilan/zum_0312.dat"), QStringLiteral("/a/_bilan/.ZUM_0312.DAT.lck"));
        QCOMPARE(fichiers::chemin_verrou("/a/_bilan/ZUM_0312.DAT"), QStringLiteral("/a/_bilan/.ZUM_0312.DAT.lck"));
        QVERIFY(fichiers::est_nom_verrou(".ZUM_0312.DAT.lck"));
        QVERIFY(fichiers::est_nom_verrou(".ZUM_0312.DAT.lck.8f3a.old"));
        QVERIFY(!fichiers::est_nom_verrou("ZUM_0312.DAT"));
    }

    // A lock file never shows in a list of the folder, whatever the pattern.
    void jamais_liste_data()
    {
        QTest::addColumn<QString>("motif");
        QTest::addRow("tout") << "*";
        QTest::addRow("resultats") << "*.DAT*";
        QTest::addRow("caches") << ".*";
    }
    void jamais_liste()
    {
        QFETCH(QString, motif);
        QTemporaryDir d;
        const QString fichier = d.filePath("ZUM_0312.DAT");
        QFile(fichier).open(QIODevice::WriteOnly);
        Verrou v(fichier);
        QVERIFY(v.prendre());
        QVERIFY(QFile::exists(d.filePath(".ZUM_0312.DAT.lck")));
        const QStringList listes = fichiers::lister(d.path(), motif);
        QVERIFY(!listes.contains(".ZUM_0312.DAT.lck"));
        QCOMPARE(fichiers::Instantane(d.path()).lister(motif), listes);
    }

    void un_seul_a_la_fois()
    {
        QTemporaryDir d;
        const QString fichier = d.filePath("BILAN.RTF");
        auto premier = std::make_unique<Verrou>(fichier);
        QVERIFY(premier->prendre());
        // The same file under another spelling is the same lock.
        Verrou second(d.filePath("bilan.rtf"));
        QString erreur;
        QElapsedTimer t;
        t.start();
        QVERIFY(!second.prendre(&erreur));
        QVERIFY(t.elapsed() >= 300);
        QVERIFY(!erreur.isEmpty());
        premier.reset();
        QVERIFY(!QFile::exists(fichiers::chemin_verrou(fichier)));
        QVERIFY(second.prendre());
    }

    // A lock of another computer (another boot) is trusted until it stayed unchanged for the
    // stale time on this computer's clock, whatever time the file carries.
    void perime_d_un_autre_ordinateur_data()
    {
        QTest::addColumn<int>("attente");
        QTest::addColumn<bool>("pris");
        QTest::addRow("attente plus courte") << 300 << false;
        QTest::addRow("attente plus longue") << 3000 << true;
    }
    void perime_d_un_autre_ordinateur()
    {
        QFETCH(int, attente);
        QFETCH(bool, pris);
        fichiers::regler_delais_verrou({ attente, 150, 4 });
        QTemporaryDir d;
        const QString fichier = d.filePath("GROUPE00.DAT");
        poser_verrou(fichier, "ZUMI-verrou\n4242\nautre-demarrage\nautre-poste\n1234abcd\n");
        // A time far in the future (a server clock ahead) changes nothing.
        QFile lf(fichiers::chemin_verrou(fichier));
        QVERIFY(lf.open(QIODevice::ReadWrite));
        QVERIFY(lf.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
        lf.close();
        Verrou v(fichier);
        QElapsedTimer t;
        t.start();
        QCOMPARE(v.prendre(), pris);
        if (pris) {
            QVERIFY(t.elapsed() >= 600);
            QVERIFY(t.elapsed() < 2500);
        }
        v.rendre();
        // Nothing is left behind: no lock, nothing set aside.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).size(), pris ? 0 : 1);
    }

    // A process of this computer that stopped while holding the lock does not hold it up; a
    // number seen from another process namespace (a sandboxed copy) may be any process's.
    void processus_arrete_data()
    {
        QTest::addColumn<bool>("meme_espace");
        QTest::addRow("meme espace") << true;
        QTest::addRow("autre espace") << false;
    }
    void processus_arrete()
    {
        QFETCH(bool, meme_espace);
        QTemporaryDir d;
        const QString fichier = d.filePath("ZUM_0000.DAT");
        char lien[128] = {};
        QVERIFY(::readlink("/proc/self/ns/pid", lien, sizeof lien - 1) > 0);
        const QByteArray espace = meme_espace ? QByteArray(lien) : QByteArray("pid:[1]");
        poser_verrou(fichier,
            "ZUMI-verrou\n" + QByteArray::number(processus_fini()) + "\n" + QSysInfo::bootUniqueId()
                + "\nposte\nabcd\n" + espace + "\n0000000000000000\n");
        fichiers::regler_delais_verrou({ 1000, 15000, 4 });
        Verrou v(fichier);
        QElapsedTimer t;
        t.start();
        QCOMPARE(v.prendre(), meme_espace);
        QVERIFY(t.elapsed() < 2000);
    }

    // Whatever another account planted under the lock's name never hangs a write nor blocks it
    // for good: it is judged by what the folder says of it, and set aside once it stayed the
    // same for the stale time. Until then the refusal names it.
    void entree_etrangere_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::addRow("dossier") << "dossier";
        QTest::addRow("dossier plein") << "dossier plein";
        QTest::addRow("lien pendant") << "lien pendant";
        QTest::addRow("lien vers un fichier") << "lien";
        QTest::addRow("tube") << "tube";
        QTest::addRow("peripherique") << "peripherique";
        QTest::addRow("fichier enorme") << "enorme";
        QTest::addRow("fichier illisible") << "illisible";
    }
    void entree_etrangere()
    {
        QFETCH(QString, sorte);
        QTemporaryDir d;
        const QString fichier = d.filePath("ZUM_0000.DAT");
        QFile(fichier).open(QIODevice::WriteOnly);
        const QByteArray nom = QFile::encodeName(fichiers::chemin_verrou(fichier));
        const QByteArray cible = QFile::encodeName(d.filePath("cible"));
        if (sorte.startsWith("dossier")) {
            QVERIFY(::mkdir(nom.constData(), 0700) == 0);
            if (sorte == "dossier plein")
                QFile(QFile::decodeName(nom) + "/dedans").open(QIODevice::WriteOnly);
        } else if (sorte == "lien pendant") {
            QVERIFY(::symlink("/nulle/part", nom.constData()) == 0);
        } else if (sorte == "lien") {
            QFile(QFile::decodeName(cible)).open(QIODevice::WriteOnly);
            QVERIFY(::symlink(cible.constData(), nom.constData()) == 0);
        } else if (sorte == "tube") {
            QVERIFY(::mkfifo(nom.constData(), 0600) == 0);
        } else if (sorte == "peripherique") {
            if (::mknod(nom.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no device node can be made here");
        } else if (sorte == "enorme") {
            QFile f(QFile::decodeName(nom));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(64 << 20));
        } else {
            QFile f(QFile::decodeName(nom));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ZUMI-verrou\n1\n");
            f.close();
            QVERIFY(::chmod(nom.constData(), 0) == 0);
        }
        // Shorter than the stale time: refused in time, the message names what is there.
        fichiers::regler_textes_verrou("ici", "ailleurs", "etranger");
        fichiers::regler_delais_verrou({ 300, 100, 10 });
        QString erreur;
        QElapsedTimer t;
        t.start();
        {
            Verrou v(fichier);
            QVERIFY(!v.prendre(&erreur));
        }
        QVERIFY(t.elapsed() < 900);
        if (sorte != "illisible" || ::geteuid() != 0) {
            QVERIFY2(erreur.startsWith("etranger : ") || sorte == "illisible", qPrintable(erreur));
            QVERIFY2(erreur.contains(QFile::decodeName(nom)), qPrintable(erreur));
        }
        // Once it stayed the same for the stale time, over several waits each shorter than it.
        bool pris = false;
        for (int essai = 0; essai < 8 && !pris; ++essai) {
            Verrou v(fichier);
            pris = v.prendre();
        }
        QVERIFY(pris);
        QVERIFY(t.elapsed() < 2500);
        fichiers::regler_textes_verrou({}, {}, {});
        // What a link pointed to is untouched.
        if (sorte == "lien")
            QVERIFY(QFile::exists(QFile::decodeName(cible)));
    }

    // The holder reads its lock back as it keeps it fresh: replaced by another's (taken over
    // while this computer was stalled, or removed by a release that came late), it is no longer
    // its own, and giving it back leaves the other's lock in place.
    void verrou_remplace()
    {
        // A lease far longer than the period: only the reading back can end it this soon.
        fichiers::regler_delais_verrou({ 300, 50, 40, 20 });
        QTemporaryDir d;
        const QString fichier = d.filePath("ZUM_0000.DAT");
        Verrou v(fichier);
        QVERIFY(v.prendre());
        QVERIFY(v.toujours_en_place());
        const QString nom = fichiers::chemin_verrou(fichier);
        const QByteArray autre = "ZUMI-verrou\n1\nautre\nposte\n99\n";
        ecrire_a_cote(d.filePath("autre"), autre);
        QVERIFY(::rename(QFile::encodeName(d.filePath("autre")).constData(), QFile::encodeName(nom).constData()) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(!v.encore_a_moi(), 500);
        QVERIFY(!v.toujours_en_place());
        v.rendre();
        QFile f(nom);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), autre);
    }

    // A lease that ran out while nobody took the lock: the holder writes nothing more, but
    // knows its lock is still in place (what it wrote is in the file others use).
    // A holder that asks nothing of its lock for too long (its writing thread stuck) stops
    // keeping it fresh; one that goes on asking keeps it.
    void bail_et_progres_data()
    {
        QTest::addColumn<bool>("demande");
        QTest::addRow("sans nouvelles du travail") << false;
        QTest::addRow("travail qui avance") << true;
    }
    void bail_et_progres()
    {
        QFETCH(bool, demande);
        fichiers::DelaisVerrou dl { 300, 100, 40, 6 };
        dl.sans_progres_ms = 300;
        fichiers::regler_delais_verrou(dl);
        QTemporaryDir d;
        Verrou v(d.filePath("ZUM_0000.DAT"));
        QVERIFY(v.prendre());
        QElapsedTimer t;
        t.start();
        bool a_moi = true;
        while (t.elapsed() < 2000) {
            QThread::msleep(20);
            if (demande)
                a_moi = a_moi && v.encore_a_moi();
        }
        QCOMPARE(v.encore_a_moi(), demande);
        QCOMPARE(a_moi, true);
        QVERIFY(v.toujours_en_place());
    }

    void dossier_absent()
    {
        QTemporaryDir d;
        Verrou v(d.filePath("absent/ZUM_0000.DAT"));
        QString erreur;
        QVERIFY(!v.prendre(&erreur));
        QVERIFY(!erreur.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_verrou)
#include "tst_verrou.moc"
