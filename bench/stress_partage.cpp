// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Several computers on one shared results folder: pupil processes append result lines while
// a teacher process deletes lines, as the results window does, and the file is checked at the
// end for lines lost, torn, glued or blank, and deleted lines that came back.
// Run by hand (not a test): on a local folder, or on two mounts of one network folder.
//
//   stress_partage lancer --dossiers A[,B] [--eleves 4] [--operations 2000] [--suppressions 2000]
//                         [--verite DIR] [--ancien] [--maitre 0|1] [--reflexion 5]
//       N pupils per folder and one teacher on folder --maitre; --verite is where the final file
//       is read (the server's own folder; default the first folder). --ancien uses the writes
//       the program made before the lock (append mode, rewrite from the list read earlier).
//       The teacher reads the file, waits --reflexion ms (the window open), then deletes.
//       [--pause S --pause-qui eleve|maitre --pause-so pause_before_write.so]
//       A holder frozen in the middle of its write (a laptop lid closed, a stalled client):
//       with eleve, one more pupil, and with maitre the teacher, runs with the library
//       preloaded, so that it stops itself (SIGSTOP) just before its first write to the
//       results file (the teacher: to the new copy of it), its lock held; it is let go S
//       seconds later. Build the library from shared/tools/pause_before_write.c
//       (cc -shared -fPIC -o pause_before_write.so ... -ldl).
//       [--gel OP:MOTIF] with --pause-so the library built from shared/tools/freeze_before.c:
//       stops before the first call OP (rename, unlink, fsync, write) on a name beginning with
//       MOTIF instead, e.g. rename:ZUM_0000.DAT (the teacher's swap) or unlink:.ZUM_0000.DAT.lck.
//       [--carnet] each pupil keeps its results on its computer first (as the exercise window
//       does) and a thread of its own writes them out; the time from "Terminer" to the window's
//       close (the result safe on the computer) is measured, and at the end every pupil waits
//       until all its results were written: refused counts those still waiting after that.
//       [--entre MS] a pause between two results of one pupil.
//   stress_partage arret --dossiers A [--etranger]
//       A process holding the lock is killed (or, with --etranger, a lock of another computer
//       is left behind): how long the next append waits.
// Exit status 0 when nothing was lost, torn, glued or blank and no deleted line came back.
#include "common/c_fic.h"
#include "platform/verrou.h"
#include "results/fichier_resultats.h"
#include "results/ligne_resultat.h"
#include "results/resultats_en_attente.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <memory>

namespace {

const QString nom_fichier = QStringLiteral("ZUM_0000.DAT");

QString ligne_eleve(int eleve, int numero)
{
    return ligne_resultat(QStringLiteral("26-01-01"), QStringLiteral("Eleve %1 essai %2").arg(eleve).arg(numero),
        12, numero % 13, 0, 0, numero % 10000);
}

// The append as the program made it before the lock: append mode, last byte checked first.
bool ajouter_ancien(const QString& chemin, const QString& ligne)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    QByteArray octets;
    if (f.size() > 0) {
        char dernier = 0;
        if (!f.seek(f.size() - 1) || !f.getChar(&dernier))
            return false;
        if (dernier == '\r')
            octets = "\n";
        else if (dernier != '\n')
            octets = "\r\n";
    }
    octets += ligne.toLatin1() + "\r\n";
    const bool ecrit = f.write(octets) == octets.size() && f.flush();
    f.close();
    return ecrit;
}

int eleve(const QString& dossier, int numero_eleve, int operations, bool ancien, const QString& rapport,
    const QString& carnet, int entre_ms)
{
    const QString chemin = QDir(dossier).filePath(nom_fichier);
    QFile refusees(rapport);
    if (!refusees.open(QIODevice::WriteOnly))
        return 2;
    std::unique_ptr<attente::Envoi> envoi;
    QFile temps;
    if (!carnet.isEmpty()) {
        envoi = std::make_unique<attente::Envoi>(carnet, 1000);
        temps.setFileName(carnet + ".temps");
        if (!temps.open(QIODevice::WriteOnly))
            return 2;
    }
    for (int k = 0; k < operations; ++k) {
        const QString l = ligne_eleve(numero_eleve, k);
        QString erreur;
        bool ecrit;
        if (envoi) {
            // What the exercise window does before it closes.
            QElapsedTimer t;
            t.start();
            ecrit = envoi->carnet().ajouter({ { {}, chemin, { l }, {}, -1 } }, &erreur);
            envoi->demander();
            temps.write(QByteArray::number(t.nsecsElapsed() / 1e6, 'f', 3) + "\n");
        } else {
            ecrit = ancien ? ajouter_ancien(chemin, l) : ajouter_resultat(chemin, l, &erreur);
        }
        // A line refused is one the pupil was told about: not lost in silence.
        if (!ecrit) {
            refusees.write(l.toLatin1() + "\n");
            std::fprintf(stderr, "eleve %d: %s\n", numero_eleve, qPrintable(erreur));
        }
        if (entre_ms > 0)
            QThread::msleep(ulong(entre_ms));
    }
    if (envoi) {
        // The pupils have left; the computer goes on until the share took everything.
        QElapsedTimer t;
        t.start();
        while (!envoi->carnet().lire().isEmpty() && t.elapsed() < 600000)
            envoi->attendre_passe(60000);
        envoi->terminer(1000);
        for (const attente::Entree& e : attente::Carnet(carnet).lire())
            refusees.write(e.lignes.value(0).toLatin1() + "\n");
    }
    return 0;
}

// The teacher: opens the window (reads the file), chooses a line, deletes it.
int maitre(const QString& dossier, int suppressions, const QString& rapport, bool ancien, int reflexion_ms)
{
    const QString chemin = QDir(dossier).filePath(nom_fichier);
    QFile sortie(rapport);
    if (!sortie.open(QIODevice::WriteOnly))
        return 2;
    auto* hasard = QRandomGenerator::global();
    int faites = 0;
    for (int essais = 0; faites < suppressions && essais < suppressions * 50; ++essais) {
        const std::optional<QStringList> lues = lire_resultats(chemin);
        if (!lues || lues->isEmpty()) {
            QThread::msleep(2);
            continue;
        }
        const qsizetype i = hasard->bounded(lues->size());
        const QString choisie = lues->at(i);
        // The window stays open while the teacher chooses.
        QThread::msleep(ulong(reflexion_ms));
        bool ecrit;
        QString erreur;
        if (ancien) {
            QStringList restantes = *lues;
            restantes.removeAt(i);
            ecrit = ecrire_lignes(chemin, restantes, &erreur);
        } else {
            ecrit = effacer_lignes_resultats(chemin, { choisie.toLatin1() }, &erreur);
        }
        if (!ecrit) {
            std::fprintf(stderr, "maitre: %s\n", qPrintable(erreur));
            continue;
        }
        sortie.write(choisie.toLatin1() + "\n");
        ++faites;
    }
    sortie.close();
    return faites == suppressions ? 0 : 1;
}

struct Bilan {
    qsizetype ajoutees = 0, effacees = 0, perdues = 0, coupees = 0, collees = 0, vides = 0, doubles = 0,
              revenues = 0, restantes = 0;
};

Bilan verifier(const QByteArray& octets, const QSet<QString>& ajoutees, const QSet<QString>& effacees)
{
    Bilan b;
    b.ajoutees = ajoutees.size();
    b.effacees = effacees.size();
    QHash<QString, int> vues;
    QByteArrayList lignes = octets.split('\n');
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    for (QByteArray l : lignes) {
        if (l.endsWith('\r'))
            l.chop(1);
        if (l.trimmed().isEmpty()) {
            ++b.vides;
            continue;
        }
        const QString texte = QString::fromLatin1(l);
        if (ajoutees.contains(texte)) {
            ++vues[texte];
            ++b.restantes;
        } else if (l.size() > longueur_ligne_resultat) {
            ++b.collees;
        } else {
            ++b.coupees;
        }
    }
    for (const QString& a : ajoutees) {
        const int n = vues.value(a);
        if (n > 1)
            b.doubles += n - 1;
        if (effacees.contains(a))
            b.revenues += n > 0 ? 1 : 0;
        else if (n == 0 && ++b.perdues <= 5)
            std::fprintf(stderr, "lost: %s\n", qPrintable(a));
    }
    return b;
}

QString valeur(const QStringList& args, const QString& nom, const QString& defaut = {})
{
    const qsizetype i = args.indexOf(nom);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : defaut;
}

int lancer(const QStringList& args)
{
    const QStringList dossiers = valeur(args, "--dossiers").split(',', Qt::SkipEmptyParts);
    if (dossiers.isEmpty()) {
        std::fprintf(stderr, "--dossiers A[,B] needed\n");
        return 2;
    }
    const int eleves = valeur(args, "--eleves", "4").toInt();
    const int operations = valeur(args, "--operations", "2000").toInt();
    const int suppressions = valeur(args, "--suppressions", QString::number(operations)).toInt();
    const int sur = valeur(args, "--maitre", "0").toInt();
    const QString verite = valeur(args, "--verite", dossiers.first());
    const bool ancien = args.contains("--ancien");
    for (const QString& d : dossiers)
        QDir().mkpath(d);
    QFile::remove(QDir(verite).filePath(nom_fichier));

    QTemporaryDir local;
    const QString rapport = local.filePath("effacees.txt");
    const int pause_s = valeur(args, "--pause", "0").toInt();
    const QString pause_qui = valeur(args, "--pause-qui", "eleve");
    const QString pause_so = valeur(args, "--pause-so");
    const QStringList gel = valeur(args, "--gel").split(':');
    const bool carnet = args.contains("--carnet");
    const QString entre = valeur(args, "--entre", "0");
    if (pause_s > 0 && !QFile::exists(pause_so)) {
        std::fprintf(stderr, "--pause-so: the built pause_before_write.so is needed\n");
        return 2;
    }
    std::vector<std::unique_ptr<QProcess>> enfants;
    QProcess* fige = nullptr;
    auto demarrer = [&](const QStringList& a, bool figer = false) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (figer) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LD_PRELOAD", QFileInfo(pause_so).absoluteFilePath());
            // The teacher writes the new file under a hidden name of its own before the swap.
            env.insert("PAUSE_MATCH", pause_qui == "maitre" ? "." + nom_fichier + ".t" : nom_fichier);
            if (gel.size() == 2) {
                env.insert("FREEZE_OP", gel.at(0));
                env.insert("FREEZE_MATCH", gel.at(1));
            }
            p->setProcessEnvironment(env);
            fige = p.get();
        }
        p->start(QCoreApplication::applicationFilePath(), a);
        p->waitForStarted();
        enfants.push_back(std::move(p));
    };
    QElapsedTimer t;
    t.start();
    QSet<QString> ajoutees;
    int numero = 0;
    for (const QString& d : dossiers)
        for (int e = 0; e < eleves; ++e, ++numero) {
            demarrer({ "eleve", d, QString::number(numero), QString::number(operations),
                ancien ? "ancien" : "neuf", local.filePath(QStringLiteral("refusees%1.txt").arg(numero)),
                carnet ? local.filePath(QStringLiteral("etat%1").arg(numero)) : QString(), entre });
            for (int k = 0; k < operations; ++k)
                ajoutees.insert(ligne_eleve(numero, k));
        }
    if (pause_s > 0 && pause_qui == "eleve") {
        demarrer({ "eleve", dossiers.first(), QString::number(numero), QString::number(operations),
                     ancien ? "ancien" : "neuf", local.filePath(QStringLiteral("refusees%1.txt").arg(numero)),
                     carnet ? local.filePath(QStringLiteral("etat%1").arg(numero)) : QString(), entre },
            true);
        for (int k = 0; k < operations; ++k)
            ajoutees.insert(ligne_eleve(numero, k));
        ++numero;
    }
    if (suppressions > 0)
        demarrer({ "maitre", dossiers.at(std::min<qsizetype>(sur, dossiers.size() - 1)),
                     QString::number(suppressions), rapport, ancien ? "ancien" : "neuf",
                     valeur(args, "--reflexion", "5") },
            pause_s > 0 && pause_qui == "maitre");
    if (fige) {
        // Waits until it stopped itself, then lets it go after the pause.
        const qint64 pid = fige->processId();
        QElapsedTimer attente;
        attente.start();
        bool arrete = false;
        while (!arrete && attente.elapsed() < 60000 && fige->state() == QProcess::Running) {
            QFile etat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (etat.open(QIODevice::ReadOnly)) {
                const QByteArray ligne = etat.readAll();
                const qsizetype fin_nom = ligne.lastIndexOf(')');
                arrete = fin_nom > 0 && ligne.mid(fin_nom + 2, 1) == "T";
            }
            if (!arrete)
                QThread::msleep(5);
        }
        if (!arrete) {
            std::fprintf(stderr, "the frozen holder never stopped\n");
            return 2;
        }
        QThread::sleep(ulong(pause_s));
        ::kill(pid_t(pid), SIGCONT);
        std::fprintf(stderr, "holder %lld let go after %d s\n", pid, pause_s);
    }
    bool tous = true;
    for (auto& p : enfants) {
        p->waitForFinished(-1);
        tous = tous && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    }
    const double secondes = t.elapsed() / 1000.0;

    auto lire_rapport = [](const QString& chemin) {
        QSet<QString> lignes;
        QFile r(chemin);
        if (r.open(QIODevice::ReadOnly))
            for (const QByteArray& l : r.readAll().split('\n'))
                if (!l.isEmpty())
                    lignes.insert(QString::fromLatin1(l));
        return lignes;
    };
    const QSet<QString> effacees = lire_rapport(rapport);
    qsizetype refusees = 0;
    for (int e = 0; e < numero; ++e)
        for (const QString& l : lire_rapport(local.filePath(QStringLiteral("refusees%1.txt").arg(e)))) {
            ajoutees.remove(l);
            ++refusees;
        }
    QFile f(QDir(verite).filePath(nom_fichier));
    const QByteArray octets = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    const Bilan b = verifier(octets, ajoutees, effacees);
    const double ops = (double(ajoutees.size()) + double(effacees.size())) / secondes;
    if (carnet) {
        // From "Terminer" to the window's close, every result of every pupil.
        QList<double> ms;
        for (int e = 0; e < numero; ++e) {
            QFile f(local.filePath(QStringLiteral("etat%1.temps").arg(e)));
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& l : f.readAll().split('\n'))
                    if (!l.isEmpty())
                        ms << l.toDouble();
        }
        std::sort(ms.begin(), ms.end());
        if (!ms.isEmpty())
            std::printf("Terminer -> window closed: median %.1f ms, p95 %.1f ms, max %.1f ms over %lld results\n",
                ms.at(ms.size() / 2), ms.at(std::min<qsizetype>(ms.size() - 1, ms.size() * 95 / 100)), ms.last(),
                qlonglong(ms.size()));
    }
    if (pause_s > 0)
        std::printf("paused %s %d s: ", qPrintable(pause_qui), pause_s);
    std::printf("%-8s appended %lld deleted %lld left %lld | lost %lld torn %lld glued %lld blank %lld "
                "duplicated %lld back %lld | refused %lld | %.1f s, %.0f ops/s%s\n",
        ancien ? "before" : "locked", qlonglong(b.ajoutees), qlonglong(b.effacees), qlonglong(b.restantes),
        qlonglong(b.perdues), qlonglong(b.coupees), qlonglong(b.collees), qlonglong(b.vides),
        qlonglong(b.doubles), qlonglong(b.revenues), qlonglong(refusees), secondes, ops, tous ? "" : " (some writes failed)");
    const bool sain = b.perdues == 0 && b.coupees == 0 && b.collees == 0 && b.vides == 0 && b.doubles == 0
        && b.revenues == 0;
    return sain && tous ? 0 : 1;
}

// A process that takes the lock and waits to be killed.
int tenir(const QString& dossier)
{
    fichiers::Verrou v(QDir(dossier).filePath(nom_fichier));
    if (!v.prendre())
        return 1;
    std::printf("pris\n");
    std::fflush(stdout);
    QThread::sleep(3600);
    return 0;
}

int arret(const QStringList& args)
{
    const QString dossier = valeur(args, "--dossiers").split(',').value(0);
    const QString chemin = QDir(dossier).filePath(nom_fichier);
    if (args.contains("--etranger")) {
        // What a computer that lost the network leaves: a lock of another boot.
        QFile f(fichiers::chemin_verrou(chemin));
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return 2;
        f.write("ZUMI-verrou\n4242\nun-autre-demarrage\nposte-12\n5eed\n");
    } else {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), { "tenir", dossier });
        if (!p.waitForReadyRead(30000))
            return 2;
        p.kill();
        p.waitForFinished();
    }
    QElapsedTimer t;
    t.start();
    QString erreur;
    const bool ecrit = ajouter_resultat(chemin, ligne_eleve(99, 0), &erreur);
    std::printf("%s: append %s after %.2f s (stale time %.1f s)\n",
        args.contains("--etranger") ? "lock of another computer" : "holder killed",
        ecrit ? "written" : qPrintable("failed: " + erreur), t.elapsed() / 1000.0,
        fichiers::delais_verrou().perime_ms() / 1000.0);
    return ecrit ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString role = args.value(0);
    if (role == "eleve")
        return eleve(args.value(1), args.value(2).toInt(), args.value(3).toInt(), args.value(4) == "ancien",
            args.value(5), args.value(6), args.value(7).toInt());
    if (role == "maitre")
        return maitre(args.value(1), args.value(2).toInt(), args.value(3), args.value(4) == "ancien",
            args.value(5).toInt());
    if (role == "lancer")
        return lancer(args);
    if (role == "tenir")
        return tenir(args.value(1));
    if (role == "arret")
        return arret(args);
    std::fprintf(stderr, "stress_partage lancer|arret ... (see the head of the source)\n");
    return 2;
}
