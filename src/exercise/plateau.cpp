// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "plateau.h"

#include <cstdlib>
#include <limits>

namespace plateau {

int carte_en(int place)
{
    // Place p is row p / colonnes and column p % colonnes of disposition.
    return disposition[place / colonnes][place % colonnes];
}

int place_de(int carte)
{
    for (int p = 0; p < places; ++p)
        if (carte_en(p) == carte)
            return p;
    return -1;
}

int premiere(const Presentes& presentes)
{
    // Places are scanned row by row, left to right, so this is the first present card on screen,
    // not the lowest card number.
    for (int p = 0; p < places; ++p)
        if (presentes[size_t(carte_en(p))])
            return carte_en(p);
    return -1;
}

int voisine(const Presentes& presentes, int depuis, Sens sens)
{
    const int de = place_de(depuis);
    if (de < 0)
        return -1;
    const auto presente = [&presentes](int p) { return presentes[size_t(carte_en(p))]; };
    if (sens == Sens::Droite || sens == Sens::Gauche) {
        const int pas = sens == Sens::Droite ? 1 : -1;
        // Left and right follow place order across rows: going right from a row's last column
        // reaches the next row's first column.
        for (int p = de + pas; p >= 0 && p < places; p += pas)
            if (presente(p))
                return carte_en(p);
        return -1;
    }
    const int pas = sens == Sens::Bas ? 1 : -1;
    const int c0 = de % colonnes;
    // The nearest row with any present card wins; within it, the present card whose column is
    // closest to the start is taken, the leftmost on a tie since the comparison is strict.
    for (int r = de / colonnes + pas; r >= 0 && r < rangees; r += pas) {
        int meilleure = -1;
        for (int c = 0; c < colonnes; ++c) {
            const int p = r * colonnes + c;
            if (presente(p) && (meilleure < 0 || std::abs(c - c0) < std::abs(meilleure % colonnes - c0)))
                meilleure = p;
        }
        if (meilleure >= 0)
            return carte_en(meilleure);
    }
    return -1;
}

int la_plus_proche(const Presentes& presentes, int depuis)
{
    const int de = place_de(depuis);
    if (de < 0)
        return premiere(presentes);
    // Distances as on screen: a column is about three rows wide.
    constexpr long largeur = 2280, hauteur = 720;
    int meilleure = -1;
    long meilleure_distance = std::numeric_limits<long>::max();
    for (int p = 0; p < places; ++p) {
        const int carte = carte_en(p);
        if (!presentes[size_t(carte)])
            continue;
        const long dx = (p % colonnes - de % colonnes) * largeur;
        const long dy = (p / colonnes - de / colonnes) * hauteur;
        const long d = dx * dx + dy * dy;
        // Strict, so on equal distances the earlier place wins; a present starting card has
        // distance 0 and is returned itself.
        if (d < meilleure_distance) {
            meilleure_distance = d;
            meilleure = carte;
        }
    }
    return meilleure;
}

} // namespace plateau
