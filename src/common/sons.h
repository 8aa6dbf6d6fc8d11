// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
#include <QString>
struct EtatCommun;

// Plays a WAV file when the group's sound option is on. Mode 0 returns when the sound has
// ended; mode 1 returns at once.
void jouer_son(const EtatCommun& etat, const QString& fichier, int mode);
