// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// WAV playback. Mode 1 plays in the background (the next sound cuts it); mode 0 returns when
// the sound has ended, user input that arrives meanwhile being handled afterwards. With no
// audio device, or a missing or unreadable file, nothing is played and nothing waits.
#include <QString>

namespace son {

void jouer(const QString& chemin, int mode);
// Loads the sound stack in the background and makes the player ready, so that the first sound
// plays without delay. Called once the main window is shown; a sound played before that loads
// the stack itself.
void preparer();
// Length of a PCM WAV file in milliseconds, or -1 when it is not one.
int duree_wav_ms(const QString& chemin);
// How many sounds were handed to playback since the start (for tests).
int nombre_lectures();

} // namespace son
