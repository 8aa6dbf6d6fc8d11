// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Text that must fit a fixed box (a name cell) whatever the screen and the name.
#include <QFont>
#include <QString>

class QLineEdit;

// The font itself when the text fits `largeur` pixels; otherwise the same font made just small
// enough for it to fit (never below 1 pixel).
QFont police_ajustee(const QFont& police, const QString& texte, int largeur);

// The width a line edit gives its text: its contents less the frame, margins and the cursor.
int largeur_texte_saisie(const QLineEdit* saisie);
