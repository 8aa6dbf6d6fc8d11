// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "sons.h"

#include "etat_commun.h"
#include "platform/son.h"

void jouer_son(const EtatCommun& etat, const QString& fichier, int mode)
{
    // Only the value 1 plays: any other option value, not just 0, keeps the program silent.
    if (etat.option_son != 1)
        return;
    son::jouer(fichier, mode);
}
