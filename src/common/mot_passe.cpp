#include "mot_passe.h"

#include "etat_commun.h"

bool mot_passe_accepte(const EtatCommun& etat, const QString& reponse)
{
    const QString r = reponse.toUpper();
    const QString maitre = etat.reglages.mot_passe_maitre;
    if (!maitre.isEmpty() && r == maitre.toUpper())
        return true;
    return r == etat.mot_passe.toUpper();
}
