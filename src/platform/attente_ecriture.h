// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// While a write waits for a shared file's lock, the window in front keeps painting and shows
// one short line saying that it is saving; the wait itself ends in the caller's message.
#include <QString>
#include <functional>

// `texte` gives the line (a caption), read when a wait begins.
void installer_attente_ecriture(std::function<QString()> texte);
