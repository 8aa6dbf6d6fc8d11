// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The teacher's confirmation before a guarded action.
#include "mot_passe.h" // the password rule it applies

#include <QString>
class QWidget;
struct EtatCommun;

// A yes-or-no question in a group without passwords; otherwise the teacher password (or the
// master password of the settings file), in any case, surrounding blanks ignored.
bool demander_accord(EtatCommun& etat, QWidget* parent, const QString& invite);
