// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The road from a chosen pupil to the exercise window.
#include <QString>
class QWidget;
struct EtatCommun;

enum class MotPasseEleve { Refuse, Accepte, Nouveau };
// What the password opens. His results take an answer of up to 20 characters, and the
// group's teacher password opens them too; his exercises take only his own, 3 characters.
enum class AccesEleve { Exercice, Resultats };
// Pupil password step, for a group in mode 2 (Accepte at once otherwise). Nouveau: the pupil
// chose his first password, now in `mot_passe`; the caller writes his record.
MotPasseEleve verifier_mot_passe_eleve(
    EtatCommun& etat, QWidget* parent, QString& mot_passe, AccesEleve acces = AccesEleve::Exercice);
// Builds the exercises offered, lets the pupil choose, plays the chosen one; returns when
// the exercise window has closed (or nothing was chosen).
void choisir_et_jouer(EtatCommun& etat, QWidget* parent);
