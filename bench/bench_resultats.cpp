// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The results window's reading and sorting of a results file of 500, 5,000 and 50,000 lines, on
// each column, against a fair floor: the file's bytes read, cut into lines with memchr and every
// line sorted on the same key, as bytes. Goals: within 2x of the floor at 5,000 and 50,000 lines,
// and 50,000 lines within 11x of 5,000 (the list shows 500 lines whatever the file holds).
#include "common/c_fic.h"
#include "results/fichier_resultats.h"
#include "results/ligne_resultat.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

qint64 plancher(const QString& chemin, int colonne)
{
    QElapsedTimer t;
    t.start();
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray octets = f.readAll();
    std::vector<QByteArrayView> lignes;
    lignes.reserve(std::size_t(octets.size() / 80 + 1));
    pour_chaque_ligne(QByteArrayView(octets), [&](QByteArrayView l) { lignes.push_back(l); });
    const qsizetype c = colonne - 1;
    std::sort(lignes.begin(), lignes.end(), [c](QByteArrayView a, QByteArrayView b) {
        const QByteArrayView ka = a.size() > c ? a.sliced(c) : QByteArrayView();
        const QByteArrayView kb = b.size() > c ? b.sliced(c) : QByteArrayView();
        return kb < ka;
    });
    return lignes.empty() ? -1 : t.nsecsElapsed();
}

// What the window does on opening or on a click on a sort arrow: the file read, the lines it shows
// sorted and made text, the others kept as bytes.
qint64 programme(const QString& chemin, int colonne)
{
    QElapsedTimer t;
    t.start();
    const auto lu = lire_octets_resultats(chemin);
    if (!lu)
        return -1;
    QList<QByteArrayView> hors_liste;
    const QStringList textes = en_texte(trier_liste(lu->lignes, colonne, &hors_liste));
    return textes.size() + hors_liste.size() == lu->lignes.size() ? t.nsecsElapsed() : -1;
}

bool ecrire_fichier(const QString& chemin, int lignes)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const char* titres[] = { "Les capitales d'Europe", "Animaux en anglais", "Contraires", "Départements",
        "Être au présent", "Table de 7", "Masculin et féminin" };
    QByteArray octets;
    for (int i = 0; i < lignes; ++i) {
        const int n = (i * 7919) % 997;
        const QString date = QStringLiteral("2%1-%2-%3")
                                 .arg(4 + n % 3)
                                 .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                                 .arg(1 + n % 28, 2, 10, QLatin1Char('0'));
        octets += ligne_resultat(date, QString::fromUtf8(titres[n % 7]), 12, n % 13, n % 5, n % 9, 30 + n)
                      .toLatin1()
            + "\r\n";
    }
    return f.write(octets) == octets.size();
}

} // namespace

int main()
{
    QTemporaryDir d;
    const int tailles[] = { 500, 5000, 50000 };
    double programme_ms[3][colonnes_tri.size()] = {};
    double pire_rapport[3] = {};
    std::printf("%8s %8s %12s %12s %8s\n", "lines", "column", "floor us", "ZUMI us", "ratio");
    for (int t = 0; t < 3; ++t) {
        const QString chemin = d.filePath(QStringLiteral("ZUM_%1.DAT").arg(t));
        if (!ecrire_fichier(chemin, tailles[t])) {
            std::fprintf(stderr, "cannot write the results file\n");
            return 1;
        }
        // The best of many runs: the machine may be shared.
        const int essais = tailles[t] >= 50000 ? 30 : 200;
        for (std::size_t k = 0; k < colonnes_tri.size(); ++k) {
            const int colonne = colonnes_tri[k];
            qint64 p = -1, z = -1;
            for (int essai = 0; essai < essais; ++essai) {
                const qint64 pe = plancher(chemin, colonne), ze = programme(chemin, colonne);
                if (pe < 0 || ze < 0) {
                    std::fprintf(stderr, "a run failed\n");
                    return 1;
                }
                p = p < 0 ? pe : qMin(p, pe);
                z = z < 0 ? ze : qMin(z, ze);
            }
            const double rapport = double(z) / double(p);
            programme_ms[t][k] = double(z);
            pire_rapport[t] = std::max(pire_rapport[t], rapport);
            std::printf("%8d %8d %12.1f %12.1f %8.2f\n", tailles[t], colonne, p / 1e3, z / 1e3, rapport);
        }
    }
    double croissance = 0;
    for (std::size_t k = 0; k < colonnes_tri.size(); ++k)
        croissance = std::max(croissance, programme_ms[2][k] / programme_ms[1][k]);
    std::printf("worst ratio to the floor: 5,000 lines %.2f, 50,000 lines %.2f   (goal <= 2)\n", pire_rapport[1],
        pire_rapport[2]);
    std::printf("worst growth of ZUMI from 5,000 to 50,000 lines: %.1fx   (goal <= 11)\n", croissance);
    return 0;
}
