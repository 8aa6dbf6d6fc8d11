// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// "zumi FILE" opens that exercise file in the editor, once the main window is up.
#include <QString>

class QWidget;
struct EtatCommun;

// The teacher confirmation, then the editor on the file, for editing (a file that cannot be
// written is saved as a copy in the exercise folder). False when the teacher declined.
bool ouvrir_dans_editeur(EtatCommun& etat, QWidget* parent, const QString& fichier);
