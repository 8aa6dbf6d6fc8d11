#include "etat_commun.h"

QString EtatCommun::chemin_exercices() const
{
    return chemin_programme + texte_caption(802) + QLatin1Char('/');
}
