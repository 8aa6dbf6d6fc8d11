// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "commun_fuzz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

QString dossier()
{
    // The function-local static creates one QTemporaryDir per process on the first call, with
    // XXXXXX replaced by a unique suffix; every later call returns the same folder.
    static QTemporaryDir racine(QDir::tempPath() + QStringLiteral("/zumi-fuzz-XXXXXX"));
    return racine.path() + QLatin1Char('/');
}

QString sous_dossier(const QString& nom)
{
    QDir d(dossier() + nom);
    // Removing first makes the subfolder start empty on each call, whatever an earlier input left
    // in it.
    d.removeRecursively();
    QDir().mkpath(d.path());
    return d.path() + QLatin1Char('/');
}

QString ecrire(const QString& nom, const QByteArray& contenu)
{
    const QString chemin = dossier() + nom;
    QFile f(chemin);
    // A short write counts as failure too, so a half-written scratch file never reaches the code
    // under test.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenu) != contenu.size())
        echec("cannot write the scratch file", chemin);
    return chemin;
}

QByteArray octets(const uint8_t* donnees, size_t taille)
{
    return QByteArray(reinterpret_cast<const char*>(donnees), qsizetype(taille));
}

void echec(const char* quoi, const QString& detail)
{
    std::fprintf(stderr, "PROPERTY FAILED: %s %s\n", quoi, detail.toUtf8().constData());
    std::abort();
}

QByteArray Decoupe::suivant()
{
    const qsizetype i = reste.indexOf(sep);
    QByteArray morceau = i < 0 ? reste : reste.left(i);
    // The separator byte is dropped; with none left, the whole remainder is returned and later
    // calls give empty arrays, e.g. "ab\x1fcd" gives "ab", then "cd", then "".
    reste = i < 0 ? QByteArray() : reste.mid(i + 1);
    return morceau;
}

int Decoupe::entier(int max)
{
    if (reste.isEmpty())
        return 0;
    // The byte is taken unsigned and reduced modulo max+1, e.g. byte 200 with max 2 gives 200 % 3
    // = 2.
    const int v = static_cast<unsigned char>(reste[0]) % (max + 1);
    reste.remove(0, 1);
    return v;
}

} // namespace fuzz
