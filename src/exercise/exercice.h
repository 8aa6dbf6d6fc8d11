// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
#include "donne.h"
#include "plateau.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>

class BandeTitre;
class QLabel;
class QPushButton;
class QTimer;
class EtiquetteBouton;
class EtiquetteElidee;
class aide;
class GardeDoubleClic;
class CadreFocus;
struct EtatCommun;

// What the window draws from outside: chance for the shuffle, today's date.
struct SourcesExercice {
    Donne::Hasard hasard; // empty: seeded from the time of day
    std::function<QDate()> aujourdhui; // empty: the system's date
};

// The exercise window: plays the exercise whose full path is in texte_retour.
class exercice : public QDialog {
    Q_OBJECT
public:
    exercice(EtatCommun& etat, QWidget* parent = nullptr);
    exercice(EtatCommun& etat, const SourcesExercice& sources, QWidget* parent = nullptr);

    // One second of the clock (the timer's tick; tests call it by hand).
    void tic();
    const Donne& regles() const { return donne; }

    // Escape, or the window closed otherwise: nothing is written.
    void reject() override;

    QWidget* support_exo;
    BandeTitre* support_titre;
    QWidget* support_score;
    std::array<QLabel*, 8> Etiqu_b {};
    std::array<QLabel*, 8> Etiqu_bil {};
    std::array<EtiquetteBouton*, nombre_cartes> texte_gauche {};
    // Cut with "…" when too long: whole in its tip, and at the top of the help window.
    EtiquetteElidee* Etiq_consigne;
    QPushButton* btn_aide;
    QPushButton* btn_quitter;
    QPushButton* BTN_Suite;
    QTimer* chrono;
    aide* fenetre_aide;
    // Where the keys act: a card of the board, or a button.
    CadreFocus* cadre_focus;

protected:
    // The arrows walk the board's cards; Space and Enter on a card are a click on it.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    bool focusNextPrevChild(bool suivant) override;

private:
    void construire();
    void placer();
    void charger_exercice();
    void page_suivante();
    void distribuer_page();
    void clic_carte(int i);
    void montrer_scores();
    void clic_aide();
    void clic_quitter();
    void fermer();
    void colorer_carte(int i, bool choisie);
    void ecrire_score(int i, const QString& valeur);

    static bool fleche(int code);
    plateau::Presentes presentes() const;
    // The card with the keyboard focus, -1 when it is elsewhere.
    int carte_focus() const;
    // The card the keys come back to on the board, -1 when the board is empty.
    int carte_du_plateau() const;
    void focus_carte(int i);
    // Hides a found pair; the keyboard focus does not go away with it.
    void quitter_cartes(int premiere, int seconde);

    EtatCommun& etat;
    SourcesExercice sources;
    Donne donne;
    QString son_trouve, son_erreur, son_choix, son_annule;
    bool ferme = false;
    // "Next page" gives way to Quit at the same place: a double-click must not end the game.
    GardeDoubleClic* garde_quitter;
    GardeDoubleClic* garde_fin_page;
    int derniere_carte = -1;
    // The card whose double-click is under way: the release that ends it is not a second click.
    int carte_double_clic = -1;
};
