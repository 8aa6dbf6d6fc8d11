// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// What the settings window does with a group's exercises: the retained ones (the group's
// list file), the others of the exercise folder, moving entries between the two and deleting
// exercise files. Rules only: paths in, values out.
#include <QList>
#include <QString>
#include <QStringList>

// The list file as the settings window shows it, read as the pupils' road reads it: a file
// without a usable first line keeps the options a group starts with (both on).
struct ListeRetenue {
    bool lue = false; // false: no readable list file, nothing below comes from it
    int option_son = 1;
    int option_impression = 1;
    QStringList entrees; // sorted; only those naming an exercise file of the folder
};
ListeRetenue lire_liste(const QString& chemin_lst, const QString& dossier_exercices);

// Line 1 (the two options as digits) then the retained entries, in their order.
QStringList lignes_liste(int option_son, int option_impression, const QStringList& retenus);
// Replaces the list file whole; on failure the old file stays as it was.
bool ecrire_liste(const QString& chemin_lst, int option_son, int option_impression,
    const QStringList& retenus, QString* erreur = nullptr);

// Every exercise of the folder (files matching `motif`) whose entry is not among the retained
// ones, sorted. A retained exercise whose title changed since no longer matches its entry and
// so shows in both lists. Files no entry can name are counted in *mis_de_cote (see
// lister_exercices).
QStringList remplir_source(const QString& dossier_exercices, const QString& motif, const QStringList& retenus,
    int* mis_de_cote = nullptr);

// Moves the entries at positions `choisis` of `origine` to `destination`, which stays sorted.
void deplacer_entrees(QStringList& origine, const QList<int>& choisis, QStringList& destination);

struct Effacement {
    QStringList proteges; // full paths of read-only files, kept
    QStringList echecs; // full paths the system refused to remove
};
// Removes the exercise files named by these entries: to the desktop's trash where there is
// one, so that a wrong click can be undone, otherwise for good. A file already gone is skipped.
Effacement effacer_exercices(const QString& dossier_exercices, const QStringList& entrees);
