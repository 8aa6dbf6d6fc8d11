// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The editor's file rules: the name drawn for a new exercise, the names the save-as box
// accepts, and saving an exercise.
#include "exercise/fichier_exercice.h"

#include <QChar>
#include <QString>
#include <functional>

// A number in [0, 1) for each call.
using Hasard = std::function<double()>;
// The system's generator.
Hasard hasard_systeme();

// Four capitals (consonant, vowel, consonant, vowel), a point and the extension, drawn again
// while a file of that name exists in the folder. Empty when every such name is taken.
QString tirer_nom(const QString& dossier, const QString& extension, const Hasard& hasard);

// The save-as box's key filter: the capital of the character when it is a letter, a digit,
// '_' or '.', backspace as it is, a null character for anything refused.
QChar filtrer_touche_nom(QChar c);
// The same filter over a whole text (a paste): refused characters are left out.
QString filtrer_nom(const QString& texte);
// The typed name without blanks at its ends, with the extension added when it has none.
QString completer_nom(const QString& saisie, const QString& extension);
// False for a name (as typed) with no letter or digit before its first point: "." and ".."
// would make hidden files ".ZUM" and "..ZUM", and a name beginning with a point is hidden too.
bool nom_significatif(const QString& saisie);
// True when a file of that path exists or could be created (tried, then removed again).
bool nom_possible(const QString& chemin);

// True when this account may replace the file: it exists, and the file and its folder are
// writable for this user (its real rights, not the owner's write bit).
bool remplacable(const QString& chemin);
// True when both paths name the same file (the name's case aside); an empty path names none.
bool meme_fichier(const QString& a, const QString& b);

enum class Enregistrement { Fait, LectureSeule, Echec };
// Writes the exercise in place of the file (atomically), unless that file is read-only.
// On Echec the reason is in *erreur and the earlier file is whole.
Enregistrement enregistrer_exercice(
    const QString& chemin, const ContenuExercice& contenu, QString* erreur = nullptr);
