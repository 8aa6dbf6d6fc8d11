#include "etat_commun.h"

QString EtatCommun::chemin_exercices() const
{
    return chemin_programme + texte_caption(802) + QLatin1Char('/');
}

QString EtatCommun::chemin_resultats() const
{
    return chemin_bilan + fichier_resultats;
}
