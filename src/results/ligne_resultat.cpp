#include "ligne_resultat.h"

#include "common/c_fic.h"
#include "common/global.h"

#include <algorithm>

namespace {

// A line break inside a field would split the record in two.
QString sur_une_ligne(QString texte)
{
    texte.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texte;
}

// Four columns: a larger value is written 9999 rather than cut to its last digits, which
// would record a smaller result and sort it wrong.
QString nombre(int valeur)
{
    return cadrer_droite(QString::number(std::clamp(valeur, 0, 9999)), 4) + QLatin1Char('|');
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
