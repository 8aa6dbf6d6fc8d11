// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Gathering a class of 44 pupils with 5,000 results lines each into the overview, against a fair
// floor: the files' bytes read, cut into lines and their numeric columns parsed, on as many threads
// as the overview reads with. Goal: a ratio of 1.3 at most.
#include "common/c_fic.h"
#include "groups/groupe.h"
#include "results/fichier_resultats.h"
#include "results/ligne_resultat.h"
#include "results/synthese_classe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int lignes_par_eleve = 5000;
constexpr int num_classe = 3;

bool creer_fichiers(const QString& dossier)
{
    const char* sujets[] = { "Capitales", "Animaux en anglais", "Tables de multiplication", "Contraires",
        "Synonymes", "Conjugaison", "Départements", "Masculin et féminin" };
    for (int eleve = 0; eleve < nombre_eleves; ++eleve) {
        QByteArray octets;
        for (int i = 0; i < lignes_par_eleve; ++i) {
            const int n = (i * 7919 + eleve) % 40;
            const QString date = QDate(2024, 9, 2).addDays(i / 20).toString(QStringLiteral("yy-MM-dd"));
            const QString titre = QStringLiteral("%1 %2").arg(QString::fromUtf8(sujets[n % 8])).arg(n);
            const int total = 6 + n % 7;
            octets += ligne_resultat(date, titre, total, total - i % 3, i % 2, i % 4, 20 + i % 300).toLatin1()
                + "\r\n";
        }
        QFile f(dossier + QLatin1Char('/') + nom_fichier_resultats(QStringLiteral("ZUM"), num_classe, eleve));
        if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
            return false;
    }
    return true;
}

qint64 lire_tout(const QString& dossier, qint64* octets)
{
    QElapsedTimer chrono;
    chrono.start();
    *octets = 0;
    for (int eleve = 0; eleve < nombre_eleves; ++eleve)
        if (const auto o = lire_octets(
                dossier + QLatin1Char('/') + nom_fichier_resultats(QStringLiteral("ZUM"), num_classe, eleve)))
            *octets += o->size();
    return chrono.nsecsElapsed();
}

// The floor of any reader of those lines: the bytes read, cut into lines with memchr and the date
// and the five numbers of each line parsed, the files shared out between the overview's threads.
qint64 plancher(const QString& dossier)
{
    QElapsedTimer chrono;
    chrono.start();
    std::atomic<int> suivant { 0 };
    std::atomic<qint64> somme { 0 };
    auto lire = [&]() {
        qint64 s = 0;
        for (int eleve; (eleve = suivant++) < nombre_eleves;)
            if (const auto o = lire_octets(
                    dossier + QLatin1Char('/') + nom_fichier_resultats(QStringLiteral("ZUM"), num_classe, eleve)))
                pour_chaque_ligne(QByteArrayView(*o), [&](QByteArrayView l) {
                    ColonnesResultat c;
                    if (lire_colonnes(l, c))
                        s += c.jour + c.nombres[1];
                });
        somme += s;
    };
    std::vector<std::thread> fils;
    for (int k = 1; k < fils_lecture_synthese; ++k)
        fils.emplace_back(lire);
    lire();
    for (std::thread& f : fils)
        f.join();
    return somme > 0 ? chrono.nsecsElapsed() : -1;
}

// For comparison: the results window's reader, every line of every file as a text.
qint64 lire_lignes_toutes(const QString& dossier)
{
    QElapsedTimer chrono;
    chrono.start();
    qsizetype n = 0;
    for (int eleve = 0; eleve < nombre_eleves; ++eleve)
        if (const auto l = lire_resultats(
                dossier + QLatin1Char('/') + nom_fichier_resultats(QStringLiteral("ZUM"), num_classe, eleve)))
            n += l->size();
    return n > 0 ? chrono.nsecsElapsed() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    if (!tmp.isValid() || !creer_fichiers(tmp.path())) {
        std::fprintf(stderr, "cannot create the results files\n");
        return 1;
    }
    const QString dossier = tmp.path() + QLatin1Char('/');
    const QStringList noms(nombre_eleves, QStringLiteral("Camille"));
    qint64 octets = 0;
    // One pass of each first, so that both timed runs find the files in the cache.
    lire_tout(dossier, &octets);
    lire_synthese(dossier, QStringLiteral("ZUM"), num_classe, noms, QStringLiteral("Élève"));

    // The best of many runs: the machine may be shared.
    constexpr int essais = 20;
    qint64 meilleur_nu = -1, meilleur_synthese = -1, meilleur_lignes = -1, meilleur_coupe = -1;
    qsizetype lignes = 0;
    for (int e = 0; e < essais; ++e) {
        const qint64 nu = lire_tout(dossier, &octets);
        const qint64 li = lire_lignes_toutes(dossier);
        if (meilleur_lignes < 0 || li < meilleur_lignes)
            meilleur_lignes = li;
        const qint64 co = plancher(dossier);
        if (meilleur_coupe < 0 || co < meilleur_coupe)
            meilleur_coupe = co;
        QElapsedTimer chrono;
        chrono.start();
        const SyntheseClasse classe
            = lire_synthese(dossier, QStringLiteral("ZUM"), num_classe, noms, QStringLiteral("Élève"));
        const qint64 st = chrono.nsecsElapsed();
        lignes = 0;
        for (const EleveSynthese& el : classe.eleves)
            for (const Dernier& d : el.par_titre)
                lignes += d.essais;
        if (meilleur_nu < 0 || nu < meilleur_nu)
            meilleur_nu = nu;
        if (meilleur_synthese < 0 || st < meilleur_synthese)
            meilleur_synthese = st;
    }
    const double ms_nu = meilleur_nu / 1e6, ms_synthese = meilleur_synthese / 1e6,
                 ms_plancher = meilleur_coupe / 1e6;
    std::printf("%d pupils x %d lines (%lld bytes, %lld lines read), %d threads\n", nombre_eleves,
        lignes_par_eleve, static_cast<long long>(octets), static_cast<long long>(lignes), fils_lecture_synthese);
    std::printf("the floor, lines cut and numeric columns parsed: %.1f ms\n", ms_plancher);
    std::printf("overview load:                                   %.1f ms\n", ms_synthese);
    std::printf("ratio: %.2f   (goal <= 1.3)\n", ms_synthese / ms_plancher);
    std::printf("for comparison, the bytes read alone, one thread: %.1f ms\n", ms_nu);
    std::printf("for comparison, every line read as text, one thread: %.1f ms\n", meilleur_lignes / 1e6);
    return 0;
}
