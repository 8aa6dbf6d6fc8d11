// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Message boxes with the design's icons and button sets.
#include <QString>
class QWidget;

enum class Icone { Aucune, Information, Question, Exclamation, Erreur };
enum class Boutons { Ok, OkAnnuler, OuiNon, OuiNonAnnuler };
enum class Reponse { Ok, Annuler, Oui, Non };

// The widths a message box keeps to: its text wraps beyond `souple` pixels and the box never
// grows beyond `dure`. Qt's own limits (500 and 1000 pixels, the screen's half and the screen
// less 480 pixels), scaled with the layout so that the box widens with its font.
struct LimitesBoite {
    int souple;
    int dure;
};
LimitesBoite limites_boite(int largeur_ecran, double facteur);

// Shows the box modally and returns the button pressed (closing the box counts as the
// cancelling button of its set).
Reponse boite_message(QWidget* parent, const QString& texte, const QString& titre, Icone icone, Boutons boutons);
// The same box, for a refusal that interrupts typing: the characters typed while it is shown
// (Enter and Escape answer it; Ctrl shortcuts keep their work) do not go to the box, and are
// handed back in *tape, in order, for the caller to give them to the box they were meant for.
Reponse boite_message(
    QWidget* parent, const QString& texte, const QString& titre, Icone icone, Boutons boutons, QString* tape);
