// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "lanceur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace {

QStringList dossiers_applications()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QStringList fichiers_mimeapps()
{
    QStringList liste;
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        liste << d + QStringLiteral("/mimeapps.list");
    for (const QString& d : dossiers_applications())
        liste << d + QStringLiteral("/mimeapps.list");
    return liste;
}

// The raw value of `cle` in group `groupe` of a desktop-style file; empty when absent.
QString valeur(const QString& chemin, const QString& groupe, const QString& cle)
{
    // A file that cannot be opened reads as empty, so a missing mimeapps.list or cache is simply
    // skipped by the callers.
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    QString courant;
    while (!in.atEnd()) {
        const QString ligne = in.readLine().trimmed();
        // A group header is kept whole, brackets included, and compared with `groupe` as written,
        // e.g. "[Default Applications]".
        if (ligne.startsWith(QLatin1Char('['))) {
            courant = ligne;
            continue;
        }
        if (courant != groupe)
            continue;
        // Lines with no '=' or starting with '=' are skipped. The first matching key in the group
        // wins, and its value keeps everything after '=': "text/plain=a.desktop;" gives
        // "a.desktop;".
        const int egal = int(ligne.indexOf(QLatin1Char('=')));
        if (egal > 0 && ligne.left(egal).trimmed() == cle)
            return ligne.mid(egal + 1);
    }
    return {};
}

// The same value read as a list: split on ';'.
QStringList valeurs(const QString& chemin, const QString& groupe, const QString& cle)
{
    // SkipEmptyParts drops the empty piece after a trailing ';', so "a.desktop;b.desktop;" gives
    // two ids and an absent key gives none.
    return valeur(chemin, groupe, cle).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The id is joined to each applications folder in turn; the first folder holding that file wins,
// and an empty string means no folder has it.
QString chercher_desktop(const QString& id)
{
    for (const QString& d : dossiers_applications()) {
        const QString chemin = d + QLatin1Char('/') + id;
        if (QFileInfo::exists(chemin))
            return chemin;
    }
    return {};
}

// The desktop file of the program for a file of these types (a type and its aliases): the user's
// defaults first, then added associations, the cache, and the applications' own declarations.
QString application_pour(const QStringList& types)
{
    const QString defaut = QStringLiteral("[Default Applications]");
    const QString ajoutees = QStringLiteral("[Added Associations]");
    // Every file's defaults are tried before any added association. Within a group, files go in
    // their listed order, then types in order. An id whose desktop file is not found is passed
    // over and the search goes on.
    for (const QString& groupe : {defaut, ajoutees})
        for (const QString& liste : fichiers_mimeapps())
            for (const QString& type : types)
                for (const QString& id : valeurs(liste, groupe, type))
                    if (const QString chemin = chercher_desktop(id); !chemin.isEmpty())
                        return chemin;
    for (const QString& d : dossiers_applications())
        for (const QString& type : types)
            for (const QString& id : valeurs(d + QStringLiteral("/mimeinfo.cache"), QStringLiteral("[MIME Cache]"), type))
                if (const QString chemin = chercher_desktop(id); !chemin.isEmpty())
                    return chemin;
    // Last resort: each folder's desktop files are read in name order, and the first that declares
    // any of the types is taken.
    for (const QString& d : dossiers_applications()) {
        const QDir dossier(d);
        for (const QString& n : dossier.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            const QStringList declares =
                valeurs(dossier.filePath(n), QStringLiteral("[Desktop Entry]"), QStringLiteral("MimeType"));
            for (const QString& type : types)
                if (declares.contains(type))
                    return dossier.filePath(n);
        }
    }
    return {};
}

// Splits an Exec line into words, honouring double quotes and backslash escapes inside them.
QStringList decouper_exec(const QString& exec)
{
    QStringList mots;
    QString mot;
    bool guillemets = false, dans_mot = false;
    // Words split on unquoted spaces, and a quote continues the current word. `prog "a b" x"y z"`
    // gives [prog, a b, xy z]. An empty pair of quotes still makes an empty word, and a backslash
    // outside quotes is kept as is.
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (guillemets) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                mot += exec[++i];
            } else if (c == QLatin1Char('"')) {
                guillemets = false;
            } else {
                mot += c;
            }
        } else if (c == QLatin1Char('"')) {
            guillemets = dans_mot = true;
        } else if (c.isSpace()) {
            if (dans_mot)
                mots << mot;
            mot.clear();
            dans_mot = false;
        } else {
            mot += c;
            dans_mot = true;
        }
    }
    if (dans_mot)
        mots << mot;
    return mots;
}

} // namespace

namespace lanceur {

Commande commande_pour(const QString& modele, const QString& argument)
{
    const QMimeDatabase base;
    // The type comes from the name's extension alone: the file is never read, so `modele` need not
    // exist.
    const QMimeType mime = base.mimeTypeForFile(modele, QMimeDatabase::MatchExtension);
    QStringList types{mime.name()};
    // Aliases are added so that associations filed under an alias name of the type still match.
    types << mime.aliases();
    const QString desktop = application_pour(types);
    if (desktop.isEmpty())
        return {};
    // Exec is one string, not a list: a ';' in it belongs to the command.
    QStringList mots
        = decouper_exec(valeur(desktop, QStringLiteral("[Desktop Entry]"), QStringLiteral("Exec")));
    if (mots.isEmpty())
        return {};
    Commande c;
    c.programme = mots.takeFirst();
    bool place = false;
    for (const QString& m : mots) {
        // Only the first file or URL field code receives the argument; any later one is dropped.
        // "prog %U --x %f" gives [argument, --x].
        if (m == QLatin1String("%f") || m == QLatin1String("%F") || m == QLatin1String("%u") || m == QLatin1String("%U")) {
            if (!place)
                c.arguments << argument;
            place = true;
        } else if (m.size() == 2 && m.startsWith(QLatin1Char('%'))) {
            continue; // %i, %c, %k and the like carry nothing we need
        } else {
            // Inside longer words "%%" becomes "%", e.g. "50%%" gives "50%".
            c.arguments << QString(m).replace(QStringLiteral("%%"), QStringLiteral("%"));
        }
    }
    // An Exec line with no field code gets the argument at the end: "prog -n" gives [-n,
    // argument].
    if (!place)
        c.arguments << argument;
    return c;
}

Resultat lancer(const QString& modele, const QString& argument)
{
    const Commande c = commande_pour(modele, argument);
    if (c.programme.isEmpty())
        return Resultat::PasDeProgramme;
    // A bare program name is looked up in PATH; findExecutable gives an empty string when nothing
    // is found, which leads to Echec.
    const QString executable = QFileInfo(c.programme).isAbsolute()
                                   ? c.programme
                                   : QStandardPaths::findExecutable(c.programme);
    if (executable.isEmpty() || !QFileInfo(executable).isExecutable())
        return Resultat::Echec;
    // The program is not waited for; only a failure to start it gives Echec.
    return QProcess::startDetached(executable, c.arguments) ? Resultat::Lance : Resultat::Echec;
}

} // namespace lanceur
