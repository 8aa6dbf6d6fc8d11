// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The rules of the board: a page dealt into 24 cards, the clicks, the counts and the clock.
// No widget here: the exercise window shows what these rules decide.
#include "fichier_exercice.h"

#include <QString>
#include <array>
#include <functional>

inline constexpr int nombre_cartes = 24;

struct Carte {
    QString texte; // shown; "" when the card takes no part in the page
    QString etiquette; // the partner's text
    bool visible = false;
};

// m = r x 23 rounded to the nearest whole number, a half going to the even neighbour; 0 to 23.
int indice_echange(double r);

// The cards of a page before the shuffle: pair k gives cards 2k (left text) and 2k+1 (right
// text). Dealing stops at the first blank line; a line without "|" or with a blank side is
// skipped, so that every card dealt has a partner on the board.
std::array<Carte, nombre_cartes> cartes_de_page(const QStringList& page);
// The pairs the page deals.
int paires_de_page(const QStringList& page);
// True when the page gives at least one pair.
bool page_jouable(const QStringList& page);

class Donne {
public:
    // Uniform numbers in [0, 1).
    using Hasard = std::function<double()>;
    enum class Clic { Rien, Choisie, Annulee, Trouvee, Erreur };

    // Without a source, a generator seeded from the time of day.
    explicit Donne(Hasard hasard = {});

    // Takes the pages of the exercise; nothing is dealt yet.
    void charger(const ContenuExercice& contenu);
    // Deals the next page that gives cards, shuffles it in two passes and puts the page in
    // play. False when no page is left (the board stays empty).
    bool distribuer_page();
    // A further page with pairs follows the one on the board.
    bool autre_page() const { return autre_page_; }

    Clic cliquer(int i);
    int carte_choisie() const { return carte_choisie_; }
    const std::array<Carte, nombre_cartes>& cartes() const { return cartes_; }
    // The page is in play from its deal until its last pair is found.
    bool en_jeu() const { return en_jeu_; }
    // After a match: no card left on the board.
    bool page_finie() const;

    void demander_aide() { ++aides_; }
    // One second of play; the pause between two pages does not count.
    void seconde();

    // The pairs that all the pages deal (not every pair line of the file).
    int total_paires() const { return total_paires_; }
    int paires_trouvees() const { return trouvees_; }
    int aides() const { return aides_; }
    int erreurs() const { return erreurs_; }
    int secondes() const { return secondes_; }

private:
    void melanger();

    Hasard hasard_;
    QList<QStringList> pages_;
    int page_en_cours_ = 1;
    bool autre_page_ = false;
    std::array<Carte, nombre_cartes> cartes_ {};
    int carte_choisie_ = -1;
    bool en_jeu_ = false;
    int total_paires_ = 0;
    int trouvees_ = 0;
    int aides_ = 0;
    int erreurs_ = 0;
    int secondes_ = 0;
};
