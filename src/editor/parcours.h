// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Moving through folders for the editor's file dialog: the files of a folder by a filter, its
// subfolders, the volumes to start from and the folder the dialog opens on. Names are matched
// and ordered without regard to case; names beginning with '.' (hidden) are never listed.
#include <QList>
#include <QString>
#include <QStringList>

namespace parcours {

// The patterns of a filter text: the text cut at each ';' and each blank, empty pieces dropped.
// An empty filter gives "*": every file.
QStringList motifs(const QString& filtre);
// The plain files of the folder that match one of the filter's patterns, in ascending order of
// name. A missing or unreadable folder lists nothing.
QStringList fichiers_filtres(const QString& dossier, const QString& filtre);
// The subfolders of the folder, in ascending order of name.
QStringList sous_dossiers(const QString& dossier);
// The folders from the root down to the folder itself: "/a/b" gives "/", "/a", "/a/b".
QStringList chaine(const QString& dossier);
// An absolute folder path without a final '/' (except for the root).
QString normaliser(const QString& dossier);
// True when the folder exists and its entries can be listed.
bool lisible(const QString& dossier);

// A place to start from: a mounted volume, or the user's home folder.
struct Lecteur {
    QString racine; // absolute, normalised
    QString nom; // the volume's label; empty when it has none and for the home folder
    bool maison = false;
};
// The home folder first, then the mounted volumes whose root is a readable folder, by root path;
// the system's own volumes (boot, snaps, run-time folders) are left out.
QList<Lecteur> lecteurs(const QString& maison);
// The place holding the folder: the one with the longest root that contains it; -1 when none.
int lecteur_de(const QList<Lecteur>& lecteurs, const QString& dossier);

// The folder the dialog opens on. Open mode: the exercise folder. Import mode: the folder named
// `nom_import` inside the home folder (found without regard to case), or the home folder when
// there is none. A folder that fails the writable test gives way to the current folder; when
// even that is gone, the home folder, then the root.
QString dossier_depart(bool ouverture, const QString& dossier_exercices, const QString& nom_import,
    const QString& maison, const QString& courant);

} // namespace parcours
