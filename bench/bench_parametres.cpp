// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Opening the settings window, up to its first paint, with 1,000 and then 10,000 exercises in the
// folder, against the bare listing of that folder (each file opened, its first line read, closed).
// Goals: at most 1.2x the bare listing, and linear (10x the files, about 10x the time).
//   bench_parametres [platform]     platform: offscreen (default) or xcb (needs DISPLAY)
#include "common/etat_commun.h"
#include "platform/echelle.h"
#include "platform/premier_affichage.h"
#include "settings/parametres.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

bool creer_exercices(const QString& dossier, int nombre)
{
    const char* sujets[] = { "Capitales", "Animaux en anglais", "Tables de multiplication", "Contraires",
        "Synonymes", "Conjugaison", "Départements", "Masculin et féminin" };
    for (int i = 0; i < nombre; ++i) {
        QFile f(QStringLiteral("%1/E%2.ZUM").arg(dossier).arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // Titles in no particular order, so that sorting does real work.
        const int n = (i * 7919) % nombre;
        const QByteArray titre
            = QStringLiteral("%1 - série %2").arg(QString::fromUtf8(sujets[n % 8])).arg(n).toLatin1();
        f.write(titre + "\r\nchat|cat\r\nchien|dog\r\nvache|cow\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n");
    }
    return true;
}

// The floor, as bench_liste has it.
qint64 liste_nue(const QString& dossier)
{
    QElapsedTimer chrono;
    chrono.start();
    const QStringList noms = QDir(dossier).entryList(QDir::Files, QDir::Unsorted);
    qint64 octets = 0;
    for (const QString& nom : noms) {
        QFile f(dossier + QLatin1Char('/') + nom);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        octets += f.readLine(4096).size();
        f.close();
    }
    return octets > 0 ? chrono.nsecsElapsed() : -1;
}

qint64 ouvrir_parametres(EtatCommun& etat)
{
    QElapsedTimer chrono;
    chrono.start();
    parametres fenetre(etat);
    QEventLoop boucle;
    new PremierAffichage(&fenetre, [&boucle]() { boucle.quit(); });
    fenetre.show();
    boucle.exec();
    const qint64 ns = chrono.nsecsElapsed();
    return fenetre.isVisible() ? ns : -1;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", argc > 1 ? argv[1] : "offscreen", 1);
    QApplication app(argc, argv);
    echelle::initialiser_ecran_principal();
    QApplication::setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));

    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    EtatCommun etat;
    etat.chemin_programme = tmp.path() + QLatin1Char('/');
    etat.chemin_ressources = etat.chemin_programme + QStringLiteral("ressourc/");
    etat.chemin_bilan = etat.chemin_programme + QStringLiteral("_bilan/");
    etat.chemin_groupes = etat.chemin_programme + QStringLiteral("_groupes/");
    etat.captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
    etat.captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/VOQ.TXT"));
    QDir().mkpath(etat.chemin_bilan);
    QDir().mkpath(etat.chemin_groupes);
    const QString dossier = etat.chemin_exercices();
    QDir().mkpath(dossier);
    etat.option_son = 0;
    etat.option_impression = 0;

    // One window first, with a few files: fonts and styles are loaded once per program.
    if (!creer_exercices(dossier, 10) || ouvrir_parametres(etat) < 0) {
        std::fprintf(stderr, "the settings window did not open\n");
        return 1;
    }
    // The window's own cost, with an empty exercise folder.
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    qint64 vide = -1;
    for (int essai = 0; essai < 9; ++essai) {
        const qint64 f = ouvrir_parametres(etat);
        vide = vide < 0 ? f : qMin(vide, f);
    }
    std::printf("settings window with no exercise: %.1f ms\n", vide / 1e6);
    std::printf("%10s %14s %14s %8s\n", "exercises", "bare list ms", "settings ms", "ratio");
    double fenetre_ms[2] = {};
    const int nombres[2] = { 1000, 10000 };
    double pire = 0;
    for (int t = 0; t < 2; ++t) {
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier);
        if (!creer_exercices(dossier, nombres[t])) {
            std::fprintf(stderr, "cannot create the exercise files\n");
            return 1;
        }
        // One pass of each first, so that both timed runs find the files in the cache.
        liste_nue(dossier);
        ouvrir_parametres(etat);
        // The best of many runs, the order turned round each time: the machine may be shared.
        qint64 nu = -1, fenetre = -1;
        for (int essai = 0; essai < (t == 0 ? 25 : 9); ++essai) {
            qint64 n, f;
            if (essai % 2) {
                n = liste_nue(dossier);
                f = ouvrir_parametres(etat);
            } else {
                f = ouvrir_parametres(etat);
                n = liste_nue(dossier);
            }
            if (n < 0 || f < 0) {
                std::fprintf(stderr, "a run failed\n");
                return 1;
            }
            nu = nu < 0 ? n : qMin(nu, n);
            fenetre = fenetre < 0 ? f : qMin(fenetre, f);
        }
        fenetre_ms[t] = fenetre / 1e6;
        pire = std::max(pire, double(fenetre) / double(nu));
        std::printf("%10d %14.1f %14.1f %8.2f\n", nombres[t], nu / 1e6, fenetre / 1e6, double(fenetre) / double(nu));
    }
    std::printf("worst ratio to the bare listing: %.2f   (goal <= 1.2)\n", pire);
    std::printf("10,000 against 1,000 exercises: %.1fx the time   (linear: about 10)\n", fenetre_ms[1] / fenetre_ms[0]);
    return 0;
}
