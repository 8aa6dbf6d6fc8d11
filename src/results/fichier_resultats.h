// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// A pupil's results file as the results window uses it: read, sorted, rewritten.
#include "common/c_fic.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// The list shows at most this many lines of a results file.
inline constexpr int max_lignes_liste = 500;

// Start column (from 1) of the sort key of each of the seven columns: date, title, pair
// total, pairs found, help requests, errors, seconds.
inline constexpr std::array<int, 7> colonnes_tri = { 1, 10, 56, 61, 66, 71, 76 };

// Every line of the file, unchanged, in file order; nothing when it cannot be read.
std::optional<QStringList> lire_resultats(const QString& chemin);
// The same lines handed one by one to `ligne`, as views into the file's text that live only
// during the call (no copy of each line); false when the file cannot be read.
bool parcourir_resultats(const QString& chemin, const std::function<void(QStringView)>& ligne);
// The same lines as the file's own bytes (Windows-1252), for readers that only need a few of
// them as text. Inline: a call per line through std::function costs as much as the cut.
template <typename Action> bool parcourir_octets_resultats(const QString& chemin, Action&& ligne)
{
    const std::optional<QByteArray> octets = lire_octets(chemin);
    if (!octets)
        return false;
    pour_chaque_ligne(QByteArrayView(*octets), ligne);
    return true;
}

// Heap sort of the first n lines, in descending order of the text from `colonne` (from 1)
// to the end of each line, compared by Windows-1252 codes; a key that begins a longer key
// is the smaller, and a line shorter than the column has the empty, smallest key.
// Not stable. Lines after the n-th are left where they are.
void tri_tas(QStringList& lignes_triees, int n, int colonne);

// The first max_lignes_liste lines, sorted on `colonne`. The lines beyond them are added,
// in their order, to *hors_liste so that the caller can keep them in the file.
QStringList trier_liste(const QStringList& lignes, int colonne, QStringList* hors_liste = nullptr);

// A results file as its bytes, read once, and its lines as views of them (no line ending), in
// file order. The views live as long as `octets` is neither changed nor destroyed.
struct OctetsResultats {
    QByteArray octets;
    QList<QByteArrayView> lignes;
};
// Nothing when the file cannot be read.
std::optional<OctetsResultats> lire_octets_resultats(const QString& chemin);

// tri_tas and trier_liste on the file's own bytes: a line becomes text only when shown.
void tri_tas(QList<QByteArrayView>& lignes_triees, int n, int colonne);
QList<QByteArrayView> trier_liste(
    const QList<QByteArrayView>& lignes, int colonne, QList<QByteArrayView>* hors_liste = nullptr);
// The lines as text, one each.
QStringList en_texte(const QList<QByteArrayView>& lignes);

// Deletes lines from the file as it is now, read again under its lock: each of `choisies`
// (a line's bytes, without its line ending) removes one line of the same bytes, the earliest
// such line in the file; lines added since the caller read the file stay. The lines kept stay
// in the file's order. *restantes gets the number of lines the file holds afterwards.
// False, with the file untouched, when it cannot be read or written.
// *trace, when given, gets what is needed to put those lines back.
struct LignesEffacees {
    QByteArrayList avant; // the file's lines just before the deletion, in order
    QList<bool> enlevee; // for each of them, true when the deletion removed it
    bool vide() const { return !enlevee.contains(true); }
};
bool effacer_lignes_resultats(const QString& chemin, const QByteArrayList& choisies,
    QString* erreur = nullptr, qsizetype* restantes = nullptr, LignesEffacees* trace = nullptr);
// Puts back the lines a deletion removed, at their places, in the file as it is now (read
// again under its lock): lines other computers added since stay, after them; lines they
// deleted since stay deleted.
bool annuler_effacement(const QString& chemin, const LignesEffacees& trace, QString* erreur = nullptr);
