// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// One party of a shared results file is frozen just before one step of its write (the create,
// a write, the flush, the swap, the release, a takeover's copy), as a stalled computer or a
// network that holds a call back; the other party deletes and appends meanwhile. Once both are
// done, no line is lost, doubled or brought back, and nothing is left beside the file.
#include "fichiers_essai.h"
#include "common/c_fic.h"
#include "platform/verrou.h"
#include "results/fichier_resultats.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <thread>

namespace {

// Changed every 50 ms; the holder writes nothing 150 ms after its last change; stale after 3 s.
fichiers::DelaisVerrou delais()
{
    fichiers::DelaisVerrou d;
    d.attente_ms = 20000;
    d.periode_ms = 50;
    d.periodes_bail = 3;
    d.periodes_perime = 60;
    return d;
}

const QString nom = QStringLiteral("ZUM_0000.DAT");

// The frozen party: the teacher deletes X, or a pupil appends E.
int enfant(const QString& role, const QString& chemin)
{
    fichiers::regler_delais_verrou(delais());
    QString erreur;
    const bool fait = role == QLatin1String("maitre") ? effacer_lignes_resultats(chemin, { "X" }, &erreur)
                                                       : ajouter_lignes(chemin, { "E" }, &erreur);
    if (!fait)
        std::fprintf(stderr, "%s: %s\n", qPrintable(role), qPrintable(erreur));
    return fait ? 0 : 1;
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

QByteArrayList lignes_triees(const QByteArray& octets)
{
    QByteArrayList l = octets.split('\n');
    l.removeAll(QByteArray());
    for (QByteArray& x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

class tst_bail_gel : public QObject {
    Q_OBJECT
private slots:
    void init() { fichiers::regler_delais_verrou(delais()); }
    void cleanup() { fichiers::regler_delais_verrou({}); }

    void un_pas_gele_data()
    {
        QTest::addColumn<QString>("qui");
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<QByteArray>("motif");
        QTest::addColumn<int>("gel_ms");
        QTest::addColumn<bool>("verrou_perime"); // a stale lock of another computer is there first
        const QByteArray lck = ".ZUM_0000.DAT.lck";
        // Frozen for half the stale time: found on waking with its lease run out, its lock untaken.
        QTest::addRow("maitre, creation du verrou") << "maitre" << QByteArray("write") << lck << 1500 << false;
        QTest::addRow("maitre, ecriture de la copie") << "maitre" << QByteArray("write") << QByteArray(".ZUM_0000.DAT.t") << 1500 << false;
        QTest::addRow("maitre, copie sur disque") << "maitre" << QByteArray("fsync") << QByteArray(".ZUM_0000.DAT.t") << 1500 << false;
        QTest::addRow("maitre, mise en place") << "maitre" << QByteArray("rename") << nom.toLatin1() << 1500 << false;
        QTest::addRow("maitre, verrou rendu (mis de cote)") << "maitre" << QByteArray("rename") << lck + '.' << 1500 << false;
        QTest::addRow("maitre, verrou rendu (retire)") << "maitre" << QByteArray("unlink") << lck + '.' << 1500 << false;
        QTest::addRow("eleve, creation du verrou") << "eleve" << QByteArray("write") << lck << 1500 << false;
        QTest::addRow("eleve, ecriture") << "eleve" << QByteArray("write") << nom.toLatin1() << 1500 << false;
        QTest::addRow("eleve, ligne sur disque") << "eleve" << QByteArray("fsync") << nom.toLatin1() << 1500 << false;
        QTest::addRow("eleve, verrou rendu") << "eleve" << QByteArray("unlink") << lck + '.' << 1500 << false;
        QTest::addRow("eleve, copie de la reprise") << "eleve" << QByteArray("rename") << nom.toLatin1() << 1500 << true;
        // Longer than the stale time: the lock is taken over; the late swap sees that it replaced
        // a file it never read, and deletes again from that one.
        QTest::addRow("maitre, mise en place apres reprise") << "maitre" << QByteArray("rename") << nom.toLatin1() << 4500 << false;
    }
    void un_pas_gele()
    {
#ifndef ZUMI_FREEZE_SO
        QSKIP("the freezing library of the shared tools was not found at configure time");
#else
        QFETCH(QString, qui);
        QFETCH(QByteArray, op);
        QFETCH(QByteArray, motif);
        QFETCH(int, gel_ms);
        QFETCH(bool, verrou_perime);
        QTemporaryDir d;
        const QString chemin = d.filePath(nom);
        ecrire(chemin, "X\r\nY\r\n");
        if (verrou_perime)
            ecrire(fichiers::chemin_verrou(chemin), "ZUMI-verrou\n4242\nautre-demarrage\nposte-9\n5eed\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TST_GEL_ROLE", qui);
        env.insert("TST_GEL_CHEMIN", chemin);
        env.insert("LD_PRELOAD", ZUMI_FREEZE_SO);
        env.insert("FREEZE_OP", op);
        env.insert("FREEZE_MATCH", motif);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(arrete(p.processId()), "the step was never reached", 15000);
        const pid_t pid = pid_t(p.processId());
        std::thread reveil([pid, gel_ms] {
            QThread::msleep(ulong(gel_ms));
            ::kill(pid, SIGCONT);
        });
        // The other party: with a frozen teacher a pupil appends; with a frozen pupil the
        // teacher deletes Y and another pupil appends.
        QString erreur;
        bool fait = true;
        if (qui == QLatin1String("eleve"))
            fait = effacer_lignes_resultats(chemin, { "Y" }, &erreur);
        fait = fait && ajouter_lignes(chemin, { "P" }, &erreur);
        reveil.join();
        QVERIFY2(fait, qPrintable(erreur));
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArrayList attendu = qui == QLatin1String("maitre") ? QByteArrayList { "P", "Y" }
                                                                       : QByteArrayList { "E", "P", "X" };
        QCOMPARE(lignes_triees(contenu(chemin)), attendu);
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList { nom });
#endif
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("TST_GEL_ROLE"))
        return enfant(qEnvironmentVariable("TST_GEL_ROLE"), qEnvironmentVariable("TST_GEL_CHEMIN"));
    QCoreApplication app(argc, argv);
    tst_bail_gel t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_bail_gel.moc"
