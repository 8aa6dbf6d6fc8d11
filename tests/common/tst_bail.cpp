// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The shared lock is a lease: a holder whose work outlasts the stale time keeps it, and a
// holder that was frozen while another took it over writes nothing and starts again from a
// fresh read. Two writers meet on one file: a rewrite (the teacher deleting) and an append.
#include "fichiers_essai.h"
#include "common/c_fic.h"
#include "platform/verrou.h"

#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

// Short delays: changed every 100 ms, a lease of 400 ms, stale after 800 ms unchanged.
const fichiers::DelaisVerrou delais { 5000, 100, 8, 4 };

// The rewrite of the other process: reads under the lock, stops itself there (frozen, its
// lock held) the first time, then adds its line to what it read.
int enfant(const QString& chemin)
{
    fichiers::regler_delais_verrou(delais);
    int appels = 0;
    const bool ecrit = modifier_partage(chemin, [&](std::optional<QByteArray>& octets, QString*) {
        if (appels++ == 0)
            raise(SIGSTOP);
        octets = octets.value_or(QByteArray()) + "enfant\r\n";
        return true;
    });
    return ecrit ? 0 : 1;
}

// A writer that comes straight back: takes the lock, writes a moment, gives it back and takes
// it again, for three seconds.
int accapareur(const QString& chemin)
{
    fichiers::regler_delais_verrou(delais);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        fichiers::Verrou v(chemin);
        if (!v.prendre())
            return 1;
        QThread::msleep(10);
    }
    return 0;
}

bool arrete(qint64 pid)
{
    QFile etat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!etat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray ligne = etat.readAll();
    const qsizetype fin_nom = ligne.lastIndexOf(')');
    return fin_nom > 0 && ligne.mid(fin_nom + 2, 1) == "T";
}

} // namespace

class tst_bail : public QObject {
    Q_OBJECT
private slots:
    void init() { fichiers::regler_delais_verrou(delais); }
    void cleanup() { fichiers::regler_delais_verrou({}); }

    // A rewrite whose work takes three stale times: the append waits for it, then goes on.
    void long_travail_garde_le_verrou()
    {
        QTemporaryDir d;
        const QString chemin = d.filePath("ZUM_0000.DAT");
        ecrire(chemin, "a\r\n");
        std::thread long_travail([&] {
            modifier_partage(chemin, [](std::optional<QByteArray>& octets, QString*) {
                QThread::msleep(1200);
                *octets += "b\r\n";
                return true;
            });
        });
        QThread::msleep(100);
        QString erreur;
        const bool ajoute = ajouter_lignes(chemin, { "c" }, &erreur);
        long_travail.join();
        QVERIFY2(ajoute, qPrintable(erreur));
        QCOMPARE(contenu(chemin), QByteArray("a\r\nb\r\nc\r\n"));
    }

    // A waiting computer gets the lock before a writer that keeps coming straight back.
    void attente_equitable()
    {
        QTemporaryDir d;
        const QString chemin = d.filePath("ZUM_0000.DAT");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TST_BAIL_ACCAPARE", chemin);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fichiers::chemin_verrou(chemin)), 5000);
        fichiers::regler_delais_verrou({ 1500, 100, 40 });
        fichiers::Verrou v(chemin);
        QString erreur;
        QVERIFY2(v.prendre(&erreur), qPrintable(erreur));
        v.rendre();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
    }

    // The holder is stopped with its lock after reading; the append takes the lock over once
    // stale and writes; the holder, let go, must not write what it read before: it reads again.
    void verrou_repris_rien_d_ecrit()
    {
        QTemporaryDir d;
        const QString chemin = d.filePath("ZUM_0000.DAT");
        ecrire(chemin, "a\r\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TST_BAIL_ENFANT", chemin);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(arrete(p.processId()), 10000);
        {
            // Taken over once stale; the holder woken meanwhile leaves this lock alone and
            // waits for it.
            fichiers::Verrou v(chemin);
            QVERIFY(v.prendre());
            ::kill(pid_t(p.processId()), SIGCONT);
            QThread::msleep(600);
            QVERIFY(v.encore_a_moi());
            QVERIFY(QFile::exists(fichiers::chemin_verrou(chemin)));
            // Nothing of the woken holder's reached the file while the lock is another's.
            QCOMPARE(contenu(chemin), QByteArray("a\r\n"));
            QCOMPARE(p.state(), QProcess::Running);
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::Append));
            f.write("parent\r\n");
        }
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(contenu(chemin), QByteArray("a\r\nparent\r\nenfant\r\n"));
        // Neither lock nor guard nor copy is left behind.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "ZUM_0000.DAT" });
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("TST_BAIL_ENFANT"))
        return enfant(qEnvironmentVariable("TST_BAIL_ENFANT"));
    if (qEnvironmentVariableIsSet("TST_BAIL_ACCAPARE"))
        return accapareur(qEnvironmentVariable("TST_BAIL_ACCAPARE"));
    QCoreApplication app(argc, argv);
    tst_bail t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_bail.moc"
