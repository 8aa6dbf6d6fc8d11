// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The group scans of start-up (group files, the class list, the first group loaded) for 1, 10
// and 100 groups without .PAR files, in a folder alone and beside 10,000 other files; then one
// lookup of a missing name in that large folder, against listing it once.
#include "groups/groupe.h"
#include "platform/fichiers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// Median of several runs, in microseconds.
template <typename F> double mediane_us(F&& f, int tours = 31)
{
    std::vector<double> t;
    for (int i = 0; i < tours; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        f();
        t.push_back(double(chrono.nsecsElapsed()) / 1000);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// What start-up does with the groups folder.
void demarrage_groupes(const QString& dossier)
{
    if (repertoire_groupes(dossier).isEmpty())
        return;
    const QList<EntreeClasse> entrees = entrees_classes(dossier, QStringLiteral("Classe"));
    const ClasseChargee c = charger_classe(dossier, entrees.first().numero, QStringLiteral("Classe"));
    if (!c.eleves)
        std::fprintf(stderr, "group not read\n");
}

} // namespace

int main()
{
    QTemporaryDir racine;
    std::printf("%-28s %10s %10s %10s %14s\n", "groups folder", "1 group", "10 groups", "100 groups",
        "100 / 1 group");
    for (int autres : { 0, 10000 }) {
        double t[3] = {};
        int k = 0;
        for (int groupes : { 1, 10, 100 }) {
            const QString dossier = racine.filePath(QStringLiteral("g%1_%2").arg(groupes).arg(autres));
            QDir().mkpath(dossier);
            for (int i = 0; i < groupes; ++i)
                ecrire(dossier + QLatin1Char('/') + nom_fichier_groupe(i),
                    QByteArray(taille_fichier_groupe, ' '));
            for (int i = 0; i < autres; ++i)
                ecrire(dossier + QStringLiteral("/R%1_0000.DAT").arg(i, 5, 10, QLatin1Char('0')), "x");
            demarrage_groupes(dossier);
            t[k++] = mediane_us([&]() { demarrage_groupes(dossier); });
        }
        std::printf("%-28s %8.0f us %8.0f us %8.0f us %13.2fx\n",
            autres ? "with 10,000 other files" : "alone", t[0], t[1], t[2], t[2] / t[0]);
    }

    const QString grand = racine.filePath(QStringLiteral("g1_10000"));
    const double liste = mediane_us(
        [&]() { QDir(grand).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted); });
    const double absent = mediane_us([&]() { fichiers::chercher(grand, QStringLiteral("groupe99.par")); });
    std::printf("one missing name among 10,000 files: %.0f us (listing the folder once: %.0f us, %.2fx)\n",
        absent, liste, absent / liste);
    return 0;
}
