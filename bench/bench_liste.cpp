// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Listing a large exercise folder into the chooser's sorted entries, against the bare cost of
// opening each file, reading its first line and closing it.
#include "groups/liste_exercices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int nombre_fichiers = 10000;

// Writes E00000.ZUM to E09999.ZUM, each a title line, three word pairs and a settings block;
// returns false at the first file that cannot be opened.
bool creer_fichiers(const QString& dossier)
{
    const char* sujets[] = { "Capitales", "Animaux en anglais", "Tables de multiplication", "Contraires",
                             "Synonymes", "Conjugaison", "Départements", "Masculin et féminin" };
    for (int i = 0; i < nombre_fichiers; ++i) {
        QFile f(QStringLiteral("%1/E%2.ZUM").arg(dossier).arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // Titles in no particular order, so that sorting does real work.
        const int n = (i * 7919) % nombre_fichiers;
        // toLatin1 writes the accented letters as single bytes.
        const QByteArray titre = QStringLiteral("%1 - série %2").arg(QString::fromUtf8(sujets[n % 8])).arg(n).toLatin1();
        f.write(titre + "\r\nchat|cat\r\nchien|dog\r\nvache|cow\r\n-----\r\n@P0\r\n@G1\r\n@T1\r\n");
    }
    return true;
}

// This is the floor: the unsorted listing, plus one open, one first-line read of at most 4096
// bytes and one close per file, all timed together; files that fail to open are skipped, and
// *octets sums the bytes read.
qint64 boucle_nue(const QString& dossier, qint64* octets)
{
    QElapsedTimer chrono;
    chrono.start();
    const QStringList noms = QDir(dossier).entryList(QDir::Files, QDir::Unsorted);
    *octets = 0;
    for (const QString& nom : noms) {
        QFile f(dossier + QLatin1Char('/') + nom);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        *octets += f.readLine(4096).size();
        f.close();
    }
    return chrono.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    if (!tmp.isValid() || !creer_fichiers(tmp.path())) {
        std::fprintf(stderr, "cannot create the exercise files\n");
        return 1;
    }
    // One pass of each first, so that both timed runs find the files in the cache.
    qint64 octets = 0;
    boucle_nue(tmp.path(), &octets);
    lister_exercices(tmp.path(), QStringLiteral("*.ZUM"));

    constexpr int essais = 5;
    // -1 marks that no run has been kept yet, so the first run always becomes the best.
    qint64 meilleur_nu = -1;
    qint64 meilleur_liste = -1;
    qsizetype entrees = 0;
    for (int e = 0; e < essais; ++e) {
        const qint64 nu = boucle_nue(tmp.path(), &octets);
        QElapsedTimer chrono;
        chrono.start();
        const QStringList liste = lister_exercices(tmp.path(), QStringLiteral("*.ZUM"));
        const qint64 lt = chrono.nsecsElapsed();
        // The count comes from the last run; it is printed so that a listing that drops files
        // shows up beside nombre_fichiers.
        entrees = liste.size();
        if (meilleur_nu < 0 || nu < meilleur_nu)
            meilleur_nu = nu;
        if (meilleur_liste < 0 || lt < meilleur_liste)
            meilleur_liste = lt;
    }
    const double ms_nu = meilleur_nu / 1e6;
    const double ms_liste = meilleur_liste / 1e6;
    std::printf("files: %d, entries: %lld (best of %d runs)\n", nombre_fichiers, static_cast<long long>(entrees),
                essais);
    std::printf("bare open/read first line/close: %8.1f ms\n", ms_nu);
    std::printf("lister_exercices (sorted):       %8.1f ms\n", ms_liste);
    // Above 1, the listing costs more than the bare reads; 1.5 allows half again for building and
    // sorting the entries.
    std::printf("ratio: %.2f (goal <= 1.5)\n", ms_liste / ms_nu);
    return 0;
}
