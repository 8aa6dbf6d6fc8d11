// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Exercise files: a title line, pair lines "left|right", page breaks "---", marker lines
// "@A" (help), "@C" (instruction), "@P" (font), "@G" (bold), "@T" (size).
// Two readers exist because the exercise window and the editor read the same lines
// differently where a file strays from what the writer produces.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QIODevice;

inline constexpr int pages_max = 10;
// Pairs a page holds on the board and in the editor.
inline constexpr int paires_max = 12;
// The exercise window keeps a 13th line of a page (counted, never dealt).
inline constexpr int lignes_page_lues = 13;
// The font names are captions 377, 378 and 379.
inline constexpr int caption_police = 377;

struct ContenuExercice {
    QString titre;
    // pages_max pages; each holds lignes_page_lues (window) or paires_max (editor) lines,
    // "" where the file gave none.
    QList<QStringList> pages;
    int total_paires = 0; // every pair line stored (window reader only)
    bool a_aide = false; // at least one "@A" line
    QString aide; // help lines joined by CR LF
    QString consigne;
    int police = 0; // the font is caption caption_police + police
    bool gras = true;
    int taille = 0; // 0: 8.25 pt, 1: 9.75 pt, 2: 12 pt
};

// Points of a size index (out of range: the smallest size).
double points_taille(int taille);

// The left and right texts of a pair line, split at its first "|"; nothing when there is none.
std::optional<std::pair<QString, QString>> separer_paire(const QString& ligne);
// The pair line the editor stores for two boxes: "" when either is blank.
QString ligne_paire(const QString& gauche, const QString& droite);

// The exercise window's reader. Lines beyond 10 pages of 13 lines are dropped and not counted.
ContenuExercice charger_exercice(const QStringList& lignes);
ContenuExercice charger_exercice(QIODevice& source);
// Nothing when the file cannot be read.
std::optional<ContenuExercice> charger_exercice_fichier(const QString& chemin);

// What a line after the title is, by how it begins (the editor's reader lives in src/editor).
enum class GenreLigne { Marqueur, Saut, Paire };
GenreLigne genre_ligne(const QString& ligne);
// The value of one character read as a number: a digit gives itself, anything else 0.
int valeur_chiffre(QChar c);
// The value of the line's last character (an empty line gives 0).
int valeur_dernier(const QString& ligne);
// The gathered help lines without the CR LF that ended the last one.
QString fin_aide(QString aide);
// pages_max empty pages of `lignes` lines.
QList<QStringList> pages_vides(int lignes);
// True when a stored pair line would be read back as something else: a marker ("@"), a page
// break ("---"), or a pair whose left item is a bar ("||").
bool paire_non_relisible(const QString& ligne);

// The lines the writer produces, in the order of the format. Pair lines that would not read
// back as pairs are left out.
QStringList lignes_exercice(const ContenuExercice& contenu);
// Replaces the file atomically; false with the reason in `erreur` when it cannot be written.
bool ecrire_exercice(const QString& chemin, const ContenuExercice& contenu, QString* erreur = nullptr);
