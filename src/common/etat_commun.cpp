// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "etat_commun.h"

#include "platform/fichiers.h"

QString EtatCommun::chemin_exercices() const
{
    // Found whatever the case of its name, like the other folders (an old "Zum" or "zum").
    return fichiers::chercher(chemin_programme, texte_caption(802)) + QLatin1Char('/');
}

QString EtatCommun::chemin_resultats() const
{
    return chemin_bilan + fichier_resultats;
}
