// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "donne.h"

#include "common/global.h"

#include <QRandomGenerator>
#include <QTime>
#include <cmath>
#include <memory>
#include <utility>

int indice_echange(double r)
{
    const double x = r * (nombre_cartes - 1);
    // Zero or negative x gives index 0 without any rounding.
    if (!(x > 0.0)) // also catches NaN
        return 0;
    double entier = std::floor(x);
    const double reste = x - entier;
    // Halves go to the even neighbour: x = 2.5 gives 2, x = 3.5 gives 4, and x = 2.6 gives 3.
    if (reste > 0.5 || (reste == 0.5 && std::fmod(entier, 2.0) != 0.0))
        entier += 1.0;
    // An r of 1 or more is held at 23, so the cast never sees a value too large for an int.
    return entier >= nombre_cartes - 1 ? nombre_cartes - 1 : static_cast<int>(entier);
}

std::array<Carte, nombre_cartes> cartes_de_page(const QStringList& page)
{
    std::array<Carte, nombre_cartes> cartes {};
    for (int k = 0; k < paires_max && k < page.size(); ++k) {
        const QString& ligne = page[k];
        // A blank line ends the page: pairs written below it are not dealt.
        if (!non_blanc(ligne))
            break;
        const auto paire = separer_paire(ligne);
        // A skipped line leaves cards 2k and 2k+1 with empty text, which the deal then hides.
        if (!paire || !non_blanc(paire->first) || !non_blanc(paire->second))
            continue;
        // Each card's etiquette is its partner's text: "chat|cat" on row 0 gives card 0 "chat"
        // labelled "cat" and card 1 "cat" labelled "chat".
        cartes[2 * k] = Carte { paire->first, paire->second, false };
        cartes[2 * k + 1] = Carte { paire->second, paire->first, false };
    }
    return cartes;
}

int paires_de_page(const QStringList& page)
{
    int n = 0;
    for (const Carte& c : cartes_de_page(page))
        n += !c.texte.isEmpty();
    return n / 2;
}

bool page_jouable(const QStringList& page)
{
    return paires_de_page(page) > 0;
}

Donne::Donne(Hasard hasard)
    : hasard_(std::move(hasard))
{
    if (!hasard_) {
        // Held through a shared pointer because generateDouble changes the generator, while the
        // lambda's captured copies are const.
        auto generateur = std::make_shared<QRandomGenerator>(
            static_cast<quint32>(QTime::currentTime().msecsSinceStartOfDay()));
        hasard_ = [generateur]() { return generateur->generateDouble(); };
    }
}

void Donne::charger(const ContenuExercice& contenu)
{
    pages_ = contenu.pages;
    // Padding to pages_max empty pages lets the deal index every page even when the file has
    // fewer.
    pages_.resize(pages_max);
    page_en_cours_ = 1;
    autre_page_ = false;
    cartes_ = {};
    carte_choisie_ = -1;
    en_jeu_ = false;
    // The pupil's Total is what the board can deal: a line that gives no card cannot be found.
    total_paires_ = 0;
    for (int p = 0; p < pages_max; ++p)
        total_paires_ += paires_de_page(pages_[p]);
    trouvees_ = aides_ = erreurs_ = secondes_ = 0;
}

void Donne::melanger()
{
    for (int passe = 0; passe < 2; ++passe) {
        for (int j = 0; j < nombre_cartes; ++j) {
            const int m = indice_echange(hasard_());
            // Only text and label move; visible is set from the text after the shuffle, and empty
            // cards are shuffled too, so gaps can land anywhere.
            std::swap(cartes_[j].texte, cartes_[m].texte);
            std::swap(cartes_[j].etiquette, cartes_[m].etiquette);
        }
    }
}

bool Donne::distribuer_page()
{
    cartes_ = {};
    carte_choisie_ = -1;
    en_jeu_ = false;
    // A hand-made file may hold pages that give no card: they are passed over rather than
    // leaving a board that no click can finish.
    while (page_en_cours_ <= pages_max && !page_jouable(pages_[page_en_cours_ - 1]))
        ++page_en_cours_;
    if (page_en_cours_ > pages_max) {
        autre_page_ = false;
        return false;
    }
    cartes_ = cartes_de_page(pages_[page_en_cours_ - 1]);
    melanger();
    for (Carte& c : cartes_)
        c.visible = !c.texte.isEmpty();
    // page_en_cours_ now names the page after the one dealt, where the next deal starts its
    // search.
    ++page_en_cours_;
    autre_page_ = false;
    for (int p = page_en_cours_; p <= pages_max; ++p) {
        if (page_jouable(pages_[p - 1])) {
            autre_page_ = true;
            break;
        }
    }
    en_jeu_ = true;
    return true;
}

Donne::Clic Donne::cliquer(int i)
{
    if (!en_jeu_ || i < 0 || i >= nombre_cartes || !cartes_[i].visible)
        return Clic::Rien;
    if (i == carte_choisie_) {
        carte_choisie_ = -1;
        return Clic::Annulee;
    }
    if (carte_choisie_ < 0) {
        carte_choisie_ = i;
        return Clic::Choisie;
    }
    Carte& choisie = cartes_[carte_choisie_];
    carte_choisie_ = -1;
    // A match is by text: any card showing the chosen card's partner text matches it; either way
    // the choice was already cleared above.
    if (cartes_[i].texte == choisie.etiquette) {
        choisie.visible = false;
        cartes_[i].visible = false;
        ++trouvees_;
        // Leaving play stops seconde from counting and makes further clicks return Rien.
        if (page_finie())
            en_jeu_ = false;
        return Clic::Trouvee;
    }
    ++erreurs_;
    return Clic::Erreur;
}

bool Donne::page_finie() const
{
    for (const Carte& c : cartes_)
        if (c.visible)
            return false;
    return true;
}

void Donne::seconde()
{
    if (en_jeu_)
        ++secondes_;
}
