// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// One rule for every text that enters the editor (typed, pasted, read from a file): characters
// Windows-1252 lacks but writes faithfully in another form take that form (French typing's
// narrow no-break space becomes the no-break space); the others become '?'.
#include <QChar>
#include <QString>
#include <QStringView>

namespace typographie {

// The character Windows-1252 writes for c when it lacks c itself; a null character when it has
// no faithful equivalent (or holds c).
QChar equivalent(QChar c);

struct Adaptation {
    QString texte;
    // Characters written as their equivalent.
    int equivalents = 0;
    // Characters replaced by '?'; one beyond the basic plane (an emoji) counts once.
    int remplaces = 0;
};
// Control characters are left to the caller.
Adaptation adapter(QStringView texte);

} // namespace typographie
