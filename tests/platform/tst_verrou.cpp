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

#include <unistd.h>

using fichiers::Verrou;

namespace {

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
