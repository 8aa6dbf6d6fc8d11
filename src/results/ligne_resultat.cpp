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

namespace {

// Columns (from 0) of the seven separators and the start of each number field.
constexpr int separateurs[7] = { 8, 54, 59, 64, 69, 74, 79 };
constexpr int debuts_nombres[5] = { 55, 60, 65, 70, 75 };

// Blanks then at least one digit, over the 4 columns of a number field; -1 otherwise.
int lire_nombre(QStringView champ)
{
    int i = 0;
    while (i < champ.size() && champ[i] == QLatin1Char(' '))
        ++i;
    if (i == champ.size())
        return -1;
    int valeur = 0;
    for (; i < champ.size(); ++i) {
        const char16_t c = champ[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        valeur = valeur * 10 + (c - u'0');
    }
    return valeur;
}

// Two ASCII digits, or -1.
int deux_chiffres_a(QStringView texte, int position)
{
    const char16_t a = texte[position].unicode(), b = texte[position + 1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

} // namespace

bool lire_champs(QStringView ligne, ChampsResultat& champs, QStringView* titre_lu)
{
    if (ligne.size() < longueur_ligne_resultat)
        return false;
    for (int s : separateurs)
        if (ligne[s] != QLatin1Char('|'))
            return false;
    for (qsizetype i = longueur_ligne_resultat; i < ligne.size(); ++i)
        if (ligne[i] != QLatin1Char(' '))
            return false;

    if (ligne[2] != QLatin1Char('-') || ligne[5] != QLatin1Char('-'))
        return false;
    const int aa = deux_chiffres_a(ligne, 0), mm = deux_chiffres_a(ligne, 3), jj = deux_chiffres_a(ligne, 6);
    if (aa < 0 || mm < 0 || jj < 0)
        return false;
    // The two-digit year of a program written this century.
    champs.date = QDate(2000 + aa, mm, jj);
    if (!champs.date.isValid())
        return false;

    int nombres[5];
    for (int k = 0; k < 5; ++k) {
        nombres[k] = lire_nombre(ligne.mid(debuts_nombres[k], 4));
        if (nombres[k] < 0)
            return false;
    }
    champs.total = nombres[0];
    champs.trouvees = nombres[1];
    champs.aides = nombres[2];
    champs.erreurs = nombres[3];
    champs.secondes = nombres[4];
    if (champs.total == 0 || champs.trouvees > champs.total)
        return false;

    QStringView titre = ligne.mid(9, 45);
    while (!titre.isEmpty() && titre.front() == QLatin1Char(' '))
        titre = titre.mid(1);
    while (!titre.isEmpty() && titre.back() == QLatin1Char(' '))
        titre.chop(1);
    *titre_lu = titre;
    return true;
}

std::optional<ChampsResultat> lire_champs(QStringView ligne)
{
    ChampsResultat champs;
    QStringView titre;
    if (!lire_champs(ligne, champs, &titre))
        return std::nullopt;
    champs.titre = titre.toString();
    return champs;
}
