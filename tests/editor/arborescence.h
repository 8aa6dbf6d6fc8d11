// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Small folder trees for the tests of the editor's file dialog.
#include "editor/parcours.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

inline void creer_fichier(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write("titre\r\n") != 7)
        qFatal("cannot write %s", qPrintable(chemin));
}

inline void creer_dossier(const QString& chemin)
{
    if (!QDir().mkpath(chemin))
        qFatal("cannot create %s", qPrintable(chemin));
}

// A folder holding the files and subfolders named, '/' at the end marking a folder.
inline QString peupler(const QString& dossier, const QStringList& noms)
{
    creer_dossier(dossier);
    for (const QString& n : noms) {
        if (n.endsWith(QLatin1Char('/')))
            creer_dossier(dossier + QLatin1Char('/') + n);
        else
            creer_fichier(dossier + QLatin1Char('/') + n);
    }
    return parcours::normaliser(dossier);
}
