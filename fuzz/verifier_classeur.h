// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// What any reading of a workbook must give, whatever the bytes: no row without text, no cell on
// two lines, nothing past the caps, and rows only when the reading succeeded.
#include "commun_fuzz.h"
#include "editor/classeur.h"

namespace fuzz {

inline void verifier_lecture(const classeur::Lecture& l)
{
    verifier(l.erreur == classeur::Erreur::Aucune || l.lignes.isEmpty(), "rows kept with an error");
    qsizetype cellules = 0;
    for (const QStringList& r : l.lignes) {
        verifier(!r.isEmpty() && r.size() <= classeur::colonnes_max, "row of a wrong width");
        bool texte = false;
        for (const QString& c : r) {
            verifier(!c.contains(QLatin1Char('\n')) && !c.contains(QLatin1Char('\r')), "cell on two lines", c);
            texte = texte || !c.trimmed().isEmpty();
        }
        verifier(texte, "row with no text");
        verifier(!r.last().trimmed().isEmpty(), "row ending in empty cells");
        cellules += r.size();
    }
    verifier(cellules <= classeur::cellules_max, "more cells than the cap");
}

} // namespace fuzz
