// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/fichier_demande.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Only the first argument that is neither empty nor an option counts. If it is no readable file,
// the result is empty and later arguments are not tried. For example, with "-style", "x", "a.zum",
// only "x" is looked at.
QString fichier_demande(const QStringList& arguments, const QString& dossier_courant)
{
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        // A file manager may hand a URL rather than a path.
        QString chemin = argument;
        if (argument.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
            chemin = QUrl(argument).toLocalFile();
            if (chemin.isEmpty())
                return {};
        }
        // A relative path is resolved against dossier_courant, while an absolute one stands as
        // given.
        const QFileInfo info(QDir(dossier_courant), chemin);
        if (!info.isFile() || !info.isReadable())
            return {};
        return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}
