// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The whole class at a glance: every pupil's results gathered from his results file, the
// latest result of each exercise, the orders of rows and columns, and the table written for a
// spreadsheet. Rules only: paths and lines in, values out; results files are only read.
#include "ligne_resultat.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The three steps of the colour scale of a result.
enum class Niveau { Parfait, Complet, Incomplet };
// Parfait: every pair found without an error; Complet: every pair found; else Incomplet.
Niveau niveau(const ChampsResultat& r);

// What a pupil did on one exercise: his latest result and how many times he played it.
struct Dernier {
    ChampsResultat resultat;
    int essais = 0;
};

struct EleveSynthese {
    int index = 0; // name cell, 0 to 43
    QString nom;
    QString chemin; // his results file, when he was read from one
    // Every readable line, in file order, when he was made from lines; a pupil read from his
    // file leaves it empty (a class would hold every line of every file): see historique_eleve.
    QList<ChampsResultat> historique;
    QHash<QString, Dernier> par_titre;
};

struct SyntheseClasse {
    QList<EleveSynthese> eleves; // pupils with at least one readable result, in cell order
    QStringList titres; // every title met, in French alphabetical order
    int lignes_ecartees = 0; // lines that could not be read as a result
};

// One pupil from the lines of his results file. The latest result of an exercise is the one
// with the latest date, and of those the last in the file. Blank lines are passed over; other
// unreadable lines are added to *ecartees.
EleveSynthese synthese_eleve(int index, const QString& nom, const QStringList& lignes, int* ecartees);

// Every readable result of the pupil, in file order: read again from his file when he has one
// (empty if it can no longer be read).
QList<ChampsResultat> historique_eleve(const EleveSynthese& eleve);

// Adds a pupil who has results to the class and his titles to its columns.
void ajouter_eleve(SyntheseClasse& classe, EleveSynthese eleve);

// How many threads read the files of a class at once.
inline constexpr int fils_lecture_synthese = 2;

// The results files of the 44 cells of group `num_classe` in the results folder (names matched
// without regard to case). `noms` are the names of the cells; a pupil with results whose cell is
// empty is called `sans_nom`, a blank and his cell number from 01.
SyntheseClasse lire_synthese(const QString& chemin_bilan, const QString& code_exercice, int num_classe,
    const QStringList& noms, const QString& sans_nom);

// The pupil's result on that exercise, or nothing when he never played it.
const Dernier* dernier(const EleveSynthese& eleve, const QString& titre);

// Orders of rows and columns, as positions in classe.eleves and classe.titres.
// Rows: titre -1 sorts on the names, else on the results of that title (best first: larger share
// found, then fewer errors, fewer help requests, fewer seconds); pupils without a result on it
// stay last either way. `inverse` turns the order round.
QList<int> ordre_eleves(const SyntheseClasse& classe, int titre, bool inverse);
// Columns: eleve -1 sorts on the titles, else on the results of that pupil, as above.
QList<int> ordre_titres(const SyntheseClasse& classe, int eleve, bool inverse);

// A field as French spreadsheets read it: quoted, with its quotes doubled, when it holds a ";", a
// quote or a line break. A text that begins as a formula would ("=", "+", "-", "@", a tab or a
// carriage return) gets an apostrophe before it, and quotes.
QString champ_csv(const QString& texte);
// The table for a spreadsheet: UTF-8 with a byte-order mark, ";" between fields, CR LF after each
// row; one header row (the nine texts of `entetes`), then one row per pupil and exercise he
// played, in the given orders: name; title; date dd/mm/yyyy; pairs found; pair total; help
// requests; errors; seconds; tries.
QByteArray csv_synthese(const SyntheseClasse& classe, const QStringList& entetes,
    const QList<int>& ordre_lignes, const QList<int>& ordre_colonnes);

// "ZUMI-<class name>-<yyyy-mm-dd>.csv" with what no file name may hold replaced by "_".
QString nom_fichier_export(const QString& nom_classe, const QDate& jour);
// The name in the folder, or, when a file already has it, the same name followed by -2, -3, ...
// before ".csv": an earlier export is never replaced.
QString chemin_export_libre(const QString& dossier, const QString& nom);
