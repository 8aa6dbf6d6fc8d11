// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A pupil's road through the program against class folders given on the command line, each in
// turn (alternating rounds, medians): start-up, choosing another class, opening the exercise
// chooser, opening the exercise, writing the result, and returning to the names. Prints the time
// of each step per folder, then the count of system calls that touched each folder in each step
// (one more round of each folder run under strace -f -y, which must be installed; without it the
// counts are left out). Counts do not depend on the machine's load, times do.
//   bench_reseau [-n rounds] DIR [DIR ...]
// "program start" is the program started whole from its copy in DIR/zumi (a portable
// installation there); "installed start" the program installed on this computer (a copy in a
// temporary folder laid out as the package does) with DIR/classe as its class folder.
// "result written" is the end of an exercise, from "Terminer" to the window's close: the result
// and the print log's entry kept on this computer (in a private state folder of the benchmark's
// own), then written to the folder by a thread of their own, which each round waits for, after
// its last step; "one append" is a result line written to the folder directly.
// Each DIR gets, when it has none, a class of the benchmark's own: DIR/zumi (a copy of the
// installation folder) beside DIR/_groupes, 10 groups of 30 pupils with an exercise list each,
// 5,000 result lines per group and a print log, and a copy of the program, which is also
// started whole from there ("program start": a portable installation in that folder). Make it
// on the server's side of a share first (bench_reseau --preparer DIR) when the share is slow.
#include "common/demarrage.h"
#include "common/etat_commun.h"
#include "exercise/exercice.h"
#include "accueil/choix_elv.h"
#include "groups/groupe.h"
#include "accueil/ouvrir.h"
#include "results/ligne_resultat.h"
#include "results/resultats_en_attente.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/style_echelle.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

const QStringList etapes { QStringLiteral("demarrage"), QStringLiteral("classe"), QStringLiteral("choix"),
    QStringLiteral("exercice"), QStringLiteral("resultat"), QStringLiteral("retour"), QStringLiteral("ajout") };
const QStringList libelles { QStringLiteral("start-up"), QStringLiteral("another class"),
    QStringLiteral("chooser open"), QStringLiteral("exercise open"), QStringLiteral("result written"),
    QStringLiteral("back to names"), QStringLiteral("one append") };

constexpr int groupes = 10;
constexpr int eleves_par_groupe = 30;
constexpr int lignes_par_groupe = 5000;

// A call strace shows and nothing else does: it marks the start of a step in the trace.
void marquer(const QString& etape)
{
    ::access(QByteArray("/zumi-banc/" + etape.toLatin1()).constData(), F_OK);
}

bool copier_dossier(const QString& source, const QString& cible)
{
    QDir().mkpath(cible);
    for (const QFileInfo& f : QDir(source).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString vers = cible + QLatin1Char('/') + f.fileName();
        if (f.isDir() ? !copier_dossier(f.filePath(), vers) : !(QFile::exists(vers) || QFile::copy(f.filePath(), vers)))
            return false;
    }
    return true;
}

bool ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

bool preparer(const QString& dossier)
{
    const QString programme = dossier + QStringLiteral("/zumi");
    if (QFileInfo::exists(programme + QStringLiteral("/_bilan/BILAN.RTF")))
        return true;
    if (!copier_dossier(QStringLiteral(ZUMI_INSTALLATION "/ressourc"), programme + QStringLiteral("/ressourc"))
        || !copier_dossier(QStringLiteral(ZUMI_INSTALLATION "/ZUM"), programme + QStringLiteral("/ZUM")))
        return false;
    for (const char* nom : { "zumi", "libzumi_son.so" })
        QFile::copy(QStringLiteral(ZUMI_INSTALLATION "/") + QLatin1String(nom), programme + QLatin1Char('/') + QLatin1String(nom));
    QDir().mkpath(programme + QStringLiteral("/_bilan"));
    QDir().mkpath(dossier + QStringLiteral("/_groupes"));
    QByteArray liste = "1 1\r\n";
    for (const QString& nom : QDir(programme + QStringLiteral("/ZUM")).entryList(QDir::Files))
        liste += QByteArray(45, 'x') + nom.toUpper().toLatin1() + "\r\n";
    const QByteArray ligne = "26-12-01|Les animaux et leurs petits                  |  12|  12|   0|   1|  42|\r\n";
    for (int g = 0; g < groupes; ++g) {
        Eleves e;
        for (int i = 0; i < eleves_par_groupe; ++i)
            e[size_t(i)].nom = QStringLiteral("Eleve %1-%2").arg(g).arg(i);
        bool ok = ecrire(dossier + QStringLiteral("/_groupes/") + nom_fichier_groupe(g), octets_groupe(e))
            && ecrire(dossier + QStringLiteral("/_groupes/") + nom_fichier_parametres(g),
                "CM1 " + QByteArray::number(g) + "\r\n-\r\n 0 \r\n")
            && ecrire(programme + QStringLiteral("/_bilan/") + nom_liste_classe(QStringLiteral("ZUM"), g), liste);
        for (int i = 0; ok && i < eleves_par_groupe; ++i)
            ok = ecrire(programme + QStringLiteral("/_bilan/") + nom_fichier_resultats(QStringLiteral("ZUM"), g, i),
                ligne.repeated(lignes_par_groupe / eleves_par_groupe));
        if (!ok)
            return false;
    }
    if (!ecrire(programme + QStringLiteral("/_bilan/BILAN.RTF"), "{\\rtf1\\ansi\r\n" + QByteArray(20000, 'x') + "\r\n"))
        return false;
    // The same class in a class folder of its own, for an installed program (ZUMI_DOSSIER).
    const QString classe = dossier + QStringLiteral("/classe");
    return copier_dossier(programme + QStringLiteral("/_bilan"), classe + QStringLiteral("/_bilan"))
        && copier_dossier(dossier + QStringLiteral("/_groupes"), classe + QStringLiteral("/_groupes"));
}

// An installed program on this computer, as the package lays it out: the program in lib/zumi,
// its data in share/zumi.
bool installer(const QString& racine)
{
    const QString programme = racine + QStringLiteral("/lib/zumi");
    QDir().mkpath(programme);
    for (const char* nom : { "zumi", "libzumi_son.so" })
        if (!QFile::copy(QStringLiteral(ZUMI_INSTALLATION "/") + QLatin1String(nom), programme + QLatin1Char('/') + QLatin1String(nom)))
            return false;
    QFile::setPermissions(programme + QStringLiteral("/zumi"),
        QFile::permissions(QStringLiteral(ZUMI_INSTALLATION "/zumi")));
    return copier_dossier(QStringLiteral(ZUMI_INSTALLATION "/ressourc"), racine + QStringLiteral("/share/zumi/ressourc"))
        && copier_dossier(QStringLiteral(ZUMI_INSTALLATION "/ZUM"), racine + QStringLiteral("/share/zumi/ZUM"));
}

// One pupil's road in one folder; the milliseconds of each step, empty when it went wrong.
QList<double> parcours(const QString& dossier, int tour)
{
    QList<double> temps;
    QElapsedTimer chrono;
    bool echec = false;
    const auto etape = [&](int n) {
        if (n > 0)
            temps << double(chrono.nsecsElapsed()) / 1e6;
        if (n < etapes.size())
            marquer(etapes.at(n));
        else
            marquer(QStringLiteral("fin"));
        chrono.start();
    };

    EtatCommun etat;
    Choix_elv fenetre(etat);
    etape(0);
    if (!fenetre.demarrer(dossier + QStringLiteral("/zumi/")))
        return {};
    etape(1);
    const int classe = 1 + tour % (groupes - 1);
    fenetre.Liste_classes->setCurrentIndex(classe);
    emit fenetre.Liste_classes->activated(classe);
    etape(2);

    // The windows of the road are answered as they show: the chooser by its first exercise, the
    // exercise by its end button. Anything else (a message) makes the round fail.
    struct Reponses : QObject {
        std::function<void(QObject*)> vu;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                vu(o);
            return false;
        }
    } reponses;
    reponses.vu = [&](QObject* o) {
        if (auto* choix = qobject_cast<ouvrir*>(o)) {
            etape(3);
            QTimer::singleShot(0, choix, [choix]() { choix->Liste_disponibles->item(0)->setSelected(true); });
        } else if (auto* exo = qobject_cast<exercice*>(o)) {
            QTimer::singleShot(0, exo, [&, exo]() {
                etape(4);
                exo->btn_quitter->click();
                etape(5);
            });
        } else if (auto* boite = qobject_cast<QMessageBox*>(o)) {
            std::fprintf(stderr, "message: %s\n", qPrintable(boite->text()));
            echec = true;
            QTimer::singleShot(0, boite, &QDialog::reject);
        }
    };
    qApp->installEventFilter(&reponses);
    const int eleve = tour % eleves_par_groupe;
    // A first press chooses the pupil, a second starts his road.
    emit fenetre.btn_nom[eleve]->presse(Qt::LeftButton);
    emit fenetre.btn_nom[eleve]->presse(Qt::LeftButton);
    etape(6);
    qApp->removeEventFilter(&reponses);
    // The result's line alone, without the print log's entry that follows it at the end of an
    // exercise.
    if (!ajouter_resultat(etat.chemin_resultats(),
            ligne_resultat(QStringLiteral("26-12-13"), QStringLiteral("Banc"), 12, 12, 0, 0, 42), nullptr))
        return {};
    etape(7);
    // Unmeasured: what was kept on the computer reaches the folder before the next round.
    if (attente::envoi().attendre_passe(120000) != 0)
        echec = true;
    if (echec || temps.size() != etapes.size())
        return {};
    return temps;
}

// The program itself started from the folder's copy, up to its first painted window; 0 when
// it failed.
// With `installe`, the installed program is started instead, with the folder's class folder
// as ZUMI_DOSSIER.
double demarrage_programme(const QString& dossier, const QString& installe = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUMI_BANC_QUITTER_APRES_AFFICHAGE"), QStringLiteral("1"));
    if (!installe.isEmpty())
        env.insert(QStringLiteral("ZUMI_DOSSIER"), dossier + QStringLiteral("/classe"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(installe.isEmpty() ? dossier + QStringLiteral("/zumi/zumi") : installe + QStringLiteral("/lib/zumi/zumi"), {});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return 0;
    return double(t.nsecsElapsed()) / 1e6;
}

double centile(QList<double> v, int c)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(std::min<qsizetype>(v.size() - 1, (v.size() * c + 99) / 100 - 1));
}

double mediane(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
}

// Calls of the trace that name the folder, per step and per call; a trace without marks
// counts in step `depuis`.
QList<QMap<QString, int>> compter(const QString& trace, const QString& dossier, int depuis = -1)
{
    QList<QMap<QString, int>> comptes(etapes.size());
    QFile f(trace);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString canonique = QFileInfo(dossier).canonicalFilePath();
    const QString absolu = QFileInfo(dossier).absoluteFilePath();
    int courante = depuis;
    QTextStream in(&f);
    QString ligne;
    while (in.readLineInto(&ligne)) {
        // "pid call(args) = result", the pid padded when several threads run; a call cut in two
        // by another thread is counted once, at its start.
        const qsizetype blanc = ligne.indexOf(QLatin1Char(' '));
        const QStringView reste = QStringView(ligne).mid(blanc + 1).trimmed();
        if (reste.startsWith(QLatin1String("<...")))
            continue;
        const qsizetype marque = reste.indexOf(QLatin1String("\"/zumi-banc/"));
        if (marque >= 0) {
            const QStringView nom = reste.mid(marque + 12);
            courante = int(etapes.indexOf(nom.left(nom.indexOf(QLatin1Char('"'))).toString()));
            continue;
        }
        if (courante < 0 || !(reste.contains(canonique) || reste.contains(absolu)))
            continue;
        ++comptes[courante][reste.left(reste.indexOf(QLatin1Char('('))).toString()];
    }
    return comptes;
}

int total(const QMap<QString, int>& m)
{
    int n = 0;
    for (int v : m)
        n += v;
    return n;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Results kept on the computer go to a state folder of the benchmark's own, never the account's.
    QTemporaryDir etat_local;
    qputenv("XDG_STATE_HOME", QFile::encodeName(etat_local.path()));
    QApplication app(argc, argv);
    echelle::initialiser_ecran_principal();
    echelle::installer_style();
    QApplication::setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));

    QStringList arguments = app.arguments().mid(1);
    int tours = 9;
    if (arguments.size() >= 2 && arguments.first() == QStringLiteral("-n")) {
        tours = std::max(1, arguments.at(1).toInt());
        arguments = arguments.mid(2);
    }
    if (arguments.size() == 2 && arguments.first() == QStringLiteral("--preparer"))
        return preparer(arguments.at(1)) ? 0 : 1;
    // One round, for the trace.
    if (arguments.size() == 2 && arguments.first() == QStringLiteral("--un-tour"))
        return parcours(arguments.at(1), 0).isEmpty() ? 1 : 0;
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "bench_reseau [-n rounds] DIR [DIR ...]\n");
        return 2;
    }
    for (const QString& d : arguments)
        if (!preparer(d)) {
            std::fprintf(stderr, "cannot prepare %s\n", qPrintable(d));
            return 1;
        }

    // A round in each folder first, unmeasured: the first one also loads fonts and plugins.
    QList<QList<QList<double>>> mesures(arguments.size(), QList<QList<double>>(etapes.size()));
    for (int tour = -1; tour < tours; ++tour)
        for (int d = 0; d < arguments.size(); ++d) {
            const QList<double> t = parcours(arguments.at(d), tour + 1);
            if (t.isEmpty()) {
                std::fprintf(stderr, "round %d failed in %s\n", tour, qPrintable(arguments.at(d)));
                return 1;
            }
            for (int e = 0; tour >= 0 && e < etapes.size(); ++e)
                mesures[d][e] << t.at(e);
        }

    // The whole program, its own copy in each folder (a portable installation there).
    QList<QList<double>> programmes(arguments.size());
    for (int tour = 0; tour < tours; ++tour)
        for (int d = 0; d < arguments.size(); ++d)
            if (QFileInfo::exists(arguments.at(d) + QStringLiteral("/zumi/zumi")))
                programmes[d] << demarrage_programme(arguments.at(d));
    // The installed program, local, with the class folder in each folder: a first start in each
    // unmeasured (it fills the class folder).
    QTemporaryDir installation;
    QList<QList<double>> installes(arguments.size());
    if (installer(installation.path()))
        for (int tour = -1; tour < tours; ++tour)
            for (int d = 0; d < arguments.size(); ++d) {
                const double ms = demarrage_programme(arguments.at(d), installation.path());
                if (tour >= 0)
                    installes[d] << ms;
            }

    std::printf("median ms of %d rounds, alternating folders\n%-16s", tours, "step");
    for (int d = 0; d < arguments.size(); ++d)
        std::printf("  %10s", qPrintable(QStringLiteral("dir %1").arg(d + 1)));
    if (arguments.size() > 1)
        std::printf("  %8s", "2/1");
    std::printf("\n");
    for (int e = 0; e < etapes.size(); ++e) {
        std::printf("%-16s", qPrintable(libelles.at(e)));
        for (int d = 0; d < arguments.size(); ++d)
            std::printf("  %10.1f", mediane(mesures[d][e]));
        if (arguments.size() > 1 && mediane(mesures[0][e]) > 0)
            std::printf("  %8.2f", mediane(mesures[1][e]) / mediane(mesures[0][e]));
        std::printf("\n");
    }
    const auto ligne = [&](const char* libelle, const QList<QList<double>>& temps) {
        std::printf("%-16s", libelle);
        for (int d = 0; d < arguments.size(); ++d)
            std::printf("  %10.1f", mediane(temps[d]));
        if (arguments.size() > 1 && mediane(temps[0]) > 0)
            std::printf("  %8.2f", mediane(temps[1]) / mediane(temps[0]));
        std::printf("\n");
    };
    std::printf("%-16s", "result p95");
    for (int d = 0; d < arguments.size(); ++d)
        std::printf("  %10.1f", centile(mesures[d][etapes.indexOf(QStringLiteral("resultat"))], 95));
    std::printf("\n");
    ligne("program start", programmes);
    ligne("installed start", installes);

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        std::printf("no strace: no counts\n");
        return 0;
    }
    QTemporaryDir temporaire;
    std::printf("\nsystem calls on the folder per step (strace -f -y -e trace=file,desc)\n");
    for (int d = 0; d < arguments.size(); ++d) {
        const QString trace = temporaire.filePath(QStringLiteral("trace%1").arg(d));
        const int code = QProcess::execute(strace,
            { QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"), QStringLiteral("-e"),
                QStringLiteral("trace=file,desc"), QStringLiteral("-o"), trace, app.applicationFilePath(),
                QStringLiteral("--un-tour"), arguments.at(d) });
        if (code != 0) {
            std::printf("traced round failed in dir %d\n", d + 1);
            continue;
        }
        std::printf("dir %d: %s\n", d + 1, qPrintable(arguments.at(d)));
        const QList<QMap<QString, int>> comptes = compter(trace, arguments.at(d));
        for (int e = 0; e < comptes.size(); ++e) {
            std::printf("  %-16s %4d ", qPrintable(libelles.at(e)), total(comptes[e]));
            for (auto it = comptes[e].cbegin(); it != comptes[e].cend(); ++it)
                std::printf(" %s %d", qPrintable(it.key()), it.value());
            std::printf("\n");
        }
        // The installed program's start, whole.
        const QString trace_installe = temporaire.filePath(QStringLiteral("installe%1").arg(d));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZUMI_BANC_QUITTER_APRES_AFFICHAGE"), QStringLiteral("1"));
        env.insert(QStringLiteral("ZUMI_DOSSIER"), arguments.at(d) + QStringLiteral("/classe"));
        p.setProcessEnvironment(env);
        p.start(strace,
            { QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"), QStringLiteral("-e"),
                QStringLiteral("trace=file,desc"), QStringLiteral("-o"), trace_installe,
                installation.path() + QStringLiteral("/lib/zumi/zumi") });
        if (p.waitForFinished(60000) && p.exitCode() == 0) {
            const QMap<QString, int> c = compter(trace_installe, arguments.at(d), 0).value(0);
            std::printf("  %-16s %4d ", "installed start", total(c));
            for (auto it = c.cbegin(); it != c.cend(); ++it)
                std::printf(" %s %d", qPrintable(it.key()), it.value());
            std::printf("\n");
        }
    }
    return 0;
}
