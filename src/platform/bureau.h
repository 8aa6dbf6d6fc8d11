// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// How the program meets the desktop: the display protocol it speaks, and the names by which the
// desktop's top bar and task switcher find its entry, title and icon.

namespace bureau {

// Before the application object is made. On a Wayland session the program goes through
// XWayland, where its windows are centred and each box stays above the window it blocks; the
// native protocol serves only where no X server answers. A platform the user chose
// (QT_QPA_PLATFORM) is kept.
void choisir_plateforme();

// Once the application object is made: the program's name (the class of its X windows) and its
// desktop entry (a Wayland window's application).
void nommer_programme();

} // namespace bureau
