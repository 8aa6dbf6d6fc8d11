// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "parcours.h"

#include "common/c_fic.h"
#include "common/global.h"
#include "platform/fichiers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>

namespace parcours {

namespace {

    bool cache(const QString& nom)
    {
        return nom.startsWith(QLatin1Char('.'));
    }

    // Volumes a teacher never keeps files on. Removable media mounted under /run/media stay.
    bool volume_systeme(const QString& racine)
    {
        // True for the folder itself or anything below it, not for a mere prefix: "/running" is
        // not under "/run".
        const auto sous = [&racine](const char* dossier) {
            const QString d = QLatin1String(dossier);
            return racine == d || racine.startsWith(d + QLatin1Char('/'));
        };
        // Checked before the "/run" test below, which would otherwise drop removable media mounted
        // there.
        if (sous("/run/media"))
            return false;
        return sous("/boot") || sous("/snap") || sous("/run") || sous("/var") || sous("/proc") || sous("/sys")
            || sous("/dev");
    }

    // The root holds every absolute path. Any other root holds itself and what lies below it:
    // "/home" holds "/home/a" but not "/homework".
    bool contient(const QString& racine, const QString& dossier)
    {
        // Without this case the test below would look for the prefix "//", which no normalised
        // path has.
        if (racine == QLatin1String("/"))
            return dossier.startsWith(QLatin1Char('/'));
        return dossier == racine || dossier.startsWith(racine + QLatin1Char('/'));
    }

} // namespace

QStringList motifs(const QString& filtre)
{
    QStringList resultat;
    // Runs of ';' and blanks count as one cut: "*.zum; *.txt" gives "*.zum" and "*.txt". A leading
    // cut gives an empty piece, which is dropped below.
    static const QRegularExpression coupures(QStringLiteral("[;\\s]+"));
    for (const QString& morceau : oter_blancs(filtre).split(coupures)) {
        const QString m = oter_blancs(morceau);
        if (!m.isEmpty())
            resultat.append(m);
    }
    if (resultat.isEmpty())
        resultat.append(QStringLiteral("*"));
    return resultat;
}

QStringList fichiers_filtres(const QString& dossier, const QString& filtre)
{
    QList<QRegularExpression> expressions;
    // Each wildcard becomes a pattern that must match the whole name, without regard to case:
    // "*.zum" takes "A.ZUM" but not "a.zum.bak".
    for (const QString& m : motifs(filtre))
        expressions.append(QRegularExpression(
            QRegularExpression::wildcardToRegularExpression(m), QRegularExpression::CaseInsensitiveOption));
    QStringList retenus;
    // Listed once in the project's order of names, then sifted by each pattern.
    for (const QString& nom : fichiers::lister(dossier, QStringLiteral("*"))) {
        if (cache(nom))
            continue;
        // The loop stops at the first pattern that matches, so a name that two patterns match is
        // kept once.
        for (const QRegularExpression& e : expressions) {
            if (e.match(nom).hasMatch()) {
                retenus.append(nom);
                break;
            }
        }
    }
    return retenus;
}

QStringList sous_dossiers(const QString& dossier)
{
    QStringList noms
        = QDir(dossier).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    noms.removeIf(cache);
    return noms;
}

QString normaliser(const QString& dossier)
{
    // A relative path is taken from the process's current folder, then "." and ".." are folded and
    // any final '/' is dropped.
    return QDir::cleanPath(QDir(dossier).absolutePath());
}

QStringList chaine(const QString& dossier)
{
    const QString d = normaliser(dossier);
    QStringList resultat { QStringLiteral("/") };
    QString courant;
    // Empty pieces are skipped, so the root gives just "/". "/a/b" adds "/a", then "/a/b".
    for (const QString& nom : d.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        courant += QLatin1Char('/') + nom;
        resultat.append(courant);
    }
    return resultat;
}

bool lisible(const QString& dossier)
{
    const QFileInfo info(dossier);
    // A folder must be readable to list its names and executable to reach its entries.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QList<Lecteur> lecteurs(const QString& maison)
{
    QList<Lecteur> resultat;
    // The home folder comes first and stays out of the sort below. It is left out when it cannot
    // be listed.
    if (lisible(maison))
        resultat.append(Lecteur { normaliser(maison), QString(), true });
    QList<Lecteur> volumes;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString racine = normaliser(v.rootPath());
        // Some mounts are single files (a container's /etc/hosts): only folders are places.
        if (!v.isValid() || !v.isReady() || volume_systeme(racine) || !lisible(racine))
            continue;
        // A root mounted more than once is listed once, keeping the label of the first mount seen.
        const bool deja = std::any_of(
            volumes.cbegin(), volumes.cend(), [&racine](const Lecteur& l) { return l.racine == racine; });
        if (!deja)
            volumes.append(Lecteur { racine, v.name(), false });
    }
    std::sort(volumes.begin(), volumes.end(), [](const Lecteur& a, const Lecteur& b) {
        return a.racine.compare(b.racine, Qt::CaseInsensitive) < 0;
    });
    resultat.append(volumes);
    return resultat;
}

int lecteur_de(const QList<Lecteur>& lecteurs, const QString& dossier)
{
    const QString d = normaliser(dossier);
    // The longest root that contains the folder wins. With "/" and "/home/u" in the list,
    // "/home/u/x" gives the "/home/u" entry.
    int meilleur = -1;
    for (int i = 0; i < lecteurs.size(); ++i) {
        if (contient(lecteurs[i].racine, d)
            && (meilleur < 0 || lecteurs[i].racine.size() > lecteurs[meilleur].racine.size()))
            meilleur = i;
    }
    return meilleur;
}

QString dossier_depart(bool ouverture, const QString& dossier_exercices, const QString& nom_import,
    const QString& maison, const QString& courant)
{
    // A starting folder must be named and writable once normalised.
    const auto essai = [](const QString& d) { return !d.isEmpty() && dossier_inscriptible(normaliser(d)); };
    if (ouverture) {
        if (essai(dossier_exercices))
            return normaliser(dossier_exercices);
    } else {
        const QString nom = oter_blancs(nom_import);
        if (!nom.isEmpty() && !maison.isEmpty()) {
            const QString import = fichiers::chercher(maison, nom);
            if (essai(import))
                return normaliser(import);
        }
        if (essai(maison))
            return normaliser(maison);
    }
    // The fallbacks need only be listable: the current folder first, then the home folder. The
    // root is used when both fail or are empty.
    for (const QString& repli : { courant, maison }) {
        if (!repli.isEmpty() && lisible(repli))
            return normaliser(repli);
    }
    return QStringLiteral("/");
}

} // namespace parcours
