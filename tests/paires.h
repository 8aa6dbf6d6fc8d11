// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// An exercise's stored pair lines, as "page.row=text" with empty rows left out: one line to
// compare what a reader kept.
#include "exercise/fichier_exercice.h"

#include <QStringList>

inline QStringList paires(const ContenuExercice& c)
{
    QStringList l;
    for (int p = 0; p < c.pages.size(); ++p)
        for (int r = 0; r < c.pages[p].size(); ++r)
            if (!c.pages[p][r].isEmpty())
                l << QStringLiteral("%1.%2=%3").arg(p + 1).arg(r + 1).arg(c.pages[p][r]);
    return l;
}
