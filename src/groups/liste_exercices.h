// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The exercises offered to a pupil: entries "title (45 characters)FILE.NAME", from the whole
// exercise folder or from a group's exercise list file.
#include "platform/fichiers.h"

#include <QString>
#include <QStringList>
#include <optional>

// Where the file name of an entry begins (0-based: column 46).
inline constexpr int colonne_nom_fichier = 45;

// The title without double quotes, cut or filled to 45 characters, then the file name in capitals.
QString ligne_exercice(const QString& titre, const QString& nom_fichier);
// The file name of an entry (column 46 on, without trailing blanks).
QString nom_fichier_entree(const QString& entree);
// Sorts as a sorted list box does: titles without regard to case or accents, then file names.
void trier_entrees(QStringList& entrees);

// True when the entry of this file name, in capitals, leads back to it: the capitals can be
// written in Windows-1252 (the list file's code page) and the lookup without regard to case
// finds this very file ("straße.zum" gives "STRASSE.ZUM", which finds nothing).
bool nom_retrouvable(const fichiers::Instantane& dossier, const QString& nom);
// One entry for each file of the folder matching the pattern (caption 808) that can be read;
// only the first line of each file is read. Sorted. A file whose name fails nom_retrouvable
// gets no entry (no list could lead to it) and is counted in *mis_de_cote.
QStringList lister_exercices(const QString& dossier, const QString& motif, int* mis_de_cote = nullptr);

// The options of a group without an exercise list, those a fresh list starts with: sound on,
// finished exercises go to the print log.
inline constexpr int option_son_sans_liste = 1;
inline constexpr int option_impression_sans_liste = 1;

struct ListeClasse {
    int option_son = option_son_sans_liste;
    int option_impression = option_impression_sans_liste;
    QStringList entrees;   // sorted
};
// A group's exercise list, as both the settings window and the pupils' road read it. Line 1
// gives the options by its first and last characters (a UTF-8 signature and blanks at its ends
// left out); a missing line 1, or one that does not begin and end with a digit, gives the
// options of a group without a list. Then the entries whose name is a plain file of the exercise
// folder (matched without regard to case; the folder is read, no file is opened), each file once. An entry naming a path rather than a bare
// file name is dropped like a missing file.
// Nothing when the list file cannot be read.
std::optional<ListeClasse> lire_liste_classe(const QString& chemin_lst, const QString& dossier_exercices);
