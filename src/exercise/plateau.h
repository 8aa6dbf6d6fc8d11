// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The places of the board: 6 rows of 4 columns, each holding one card index. The keyboard
// walks the places; the shuffle and the reveal work on card indices.
#include <array>
#include <cstddef>

namespace plateau {

constexpr int rangees = 6;
constexpr int colonnes = 4;
constexpr int places = rangees * colonnes;

// Card index at each place, row by row: consecutive indices (a pair before the shuffle, the
// order of the reveal) land far apart.
constexpr int disposition[rangees][colonnes] = {
    { 8, 2, 12, 10 },
    { 4, 13, 1, 6 },
    { 7, 3, 5, 9 },
    { 11, 15, 23, 22 },
    { 14, 18, 17, 16 },
    { 0, 21, 20, 19 },
};

// The place (row * colonnes + column) of a card.
int place_de(int carte);
int carte_en(int place);

enum class Sens { Gauche, Droite, Haut, Bas };
// Which cards are on the board, by card index.
using Presentes = std::array<bool, places>;

// The first card in reading order, -1 when the board is empty.
int premiere(const Presentes& presentes);
// The card the keys go to from card `depuis`: Right and Left go to the next or previous card in
// reading order (past the row's end to the next row, so every card can be reached); Up and Down
// to the nearest row above or below that holds a card, to its card nearest in column (the left
// one of two as near). -1 when there is none that way.
int voisine(const Presentes& presentes, int depuis, Sens sens);
// The card nearest on screen to card `depuis` (itself when it is still there), -1 when none.
int la_plus_proche(const Presentes& presentes, int depuis);

} // namespace plateau
