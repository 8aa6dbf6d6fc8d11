#include "ligne_resultat.h"

#include "common/c_fic.h"
#include "common/global.h"

namespace {

// A line break inside a field would split the record in two.
QString sur_une_ligne(QString texte)
{
    texte.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texte;
}

QString nombre(int valeur)
{
    return cadrer_droite(QString::number(valeur), 4) + QLatin1Char('|');
}

} // namespace

QString ligne_resultat(
    const QString& date, const QString& titre, int total, int trouvees, int aides, int erreurs, int secondes)
{
    return cadrer_gauche(sur_une_ligne(date), 8) + QLatin1Char('|') + cadrer_gauche(sur_une_ligne(titre), 45)
        + QLatin1Char('|') + nombre(total) + nombre(trouvees) + nombre(aides) + nombre(erreurs)
        + nombre(secondes);
}

bool ajouter_resultat(const QString& chemin_fichier, const QString& ligne, QString* erreur)
{
    return ajouter_lignes(chemin_fichier, { ligne }, erreur);
}
