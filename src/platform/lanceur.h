// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Opens a document with the program that the desktop associates with a file's type.
// The program is found through the freedesktop associations (mimeapps.list, mimeinfo.cache,
// .desktop files) and started directly with an argument list: no shell ever sees a path.
#include <QString>
#include <QStringList>

namespace lanceur {

struct Commande {
    QString programme;   // empty when the type has no associated program
    QStringList arguments;
};

enum class Resultat { PasDeProgramme, Lance, Echec };

// The command that opens `argument` with the program associated with the type of `modele`.
Commande commande_pour(const QString& modele, const QString& argument);
// Starts that command, detached. PasDeProgramme when nothing is associated; Echec when the
// associated program is missing or cannot be started.
Resultat lancer(const QString& modele, const QString& argument);

} // namespace lanceur
