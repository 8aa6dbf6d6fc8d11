// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "guide.h"

#include "demarrage_dossier.h"

#include <QDir>
#include <QFileInfo>

namespace guide {

// Looks beside the program first, then in the installed data folder, and takes the first whose
// index page is a regular file, so a portable copy wins over an installed guide.
QString dossier(const QString& dossier_programme)
{
    const QString installees = LieuxSysteme::du_systeme(dossier_programme).donnees_installees;
    for (const QString& d : { dossier_programme, installees }) {
        const QString g = QDir(d).filePath(QStringLiteral("guide"));
        if (QFileInfo(QDir(g).filePath(QLatin1String(page_sommaire))).isFile())
            return g;
    }
    return {};
}

QString chemin_page(const QString& dossier_programme, const QString& page)
{
    QString g = dossier(dossier_programme);
    // Falls back to the program's own folder; cleanPath folds any ".." segment the page name
    // brings.
    if (g.isEmpty())
        g = QDir(dossier_programme).filePath(QStringLiteral("guide"));
    return QDir::cleanPath(QDir(g).filePath(page));
}

} // namespace guide
