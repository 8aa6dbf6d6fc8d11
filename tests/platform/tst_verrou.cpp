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
    void init() { fichiers::regler_delais_verrou({ 300, 600 }); }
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
        fichiers::regler_delais_verrou({ attente, 600 });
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

    // A process of this computer that stopped while holding the lock does not hold it up.
    void processus_arrete()
    {
        QTemporaryDir d;
        const QString fichier = d.filePath("ZUM_0000.DAT");
        poser_verrou(fichier,
            "ZUMI-verrou\n" + QByteArray::number(processus_fini()) + "\n" + QSysInfo::bootUniqueId()
                + "\nposte\nabcd\n");
        fichiers::regler_delais_verrou({ 5000, 60000 });
        Verrou v(fichier);
        QElapsedTimer t;
        t.start();
        QVERIFY(v.prendre());
        QVERIFY(t.elapsed() < 2000);
    }

    // A lock taken over as stale while its holder was stopped is not removed by that holder.
    void rendu_seulement_par_son_proprietaire()
    {
        QTemporaryDir d;
        const QString fichier = d.filePath("ZUM_0000.DAT");
        Verrou v(fichier);
        QVERIFY(v.prendre());
        const QString chemin = fichiers::chemin_verrou(fichier);
        QFile::remove(chemin);
        poser_verrou(fichier, "ZUMI-verrou\n1\nautre\nautre\nfeed\n");
        v.rendre();
        QVERIFY(QFile::exists(chemin));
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
