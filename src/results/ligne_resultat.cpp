// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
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

// The character code, whether the line is bytes or text.
inline unsigned code(char c)
{
    return static_cast<unsigned char>(c);
}
inline unsigned code(QChar c)
{
    return c.unicode();
}

inline bool chiffre(unsigned c)
{
    return c - '0' <= 9;
}

// Blanks then at least one digit, over the 4 columns of a number field from `debut`; -1 otherwise.
template <typename Vue> int lire_nombre(Vue ligne, int debut)
{
    int i = debut;
    const int fin = debut + 4;
    while (i < fin && code(ligne[i]) == ' ')
        ++i;
    if (i == fin)
        return -1;
    int valeur = 0;
    for (; i < fin; ++i) {
        const unsigned c = code(ligne[i]);
        if (!chiffre(c))
            return -1;
        valeur = valeur * 10 + int(c - '0');
    }
    return valeur;
}

// Two ASCII digits, or -1.
template <typename Vue> int deux_chiffres_a(Vue ligne, int position)
{
    const unsigned a = code(ligne[position]), b = code(ligne[position + 1]);
    if (!chiffre(a) || !chiffre(b))
        return -1;
    return int(a - '0') * 10 + int(b - '0');
}

template <typename Vue> bool colonnes_de(Vue ligne, ColonnesResultat& c)
{
    if (ligne.size() < longueur_ligne_resultat)
        return false;
    for (int s : separateurs)
        if (code(ligne[s]) != '|')
            return false;
    for (qsizetype i = longueur_ligne_resultat; i < ligne.size(); ++i)
        if (code(ligne[i]) != ' ')
            return false;

    if (code(ligne[2]) != '-' || code(ligne[5]) != '-')
        return false;
    const int aa = deux_chiffres_a(ligne, 0), mm = deux_chiffres_a(ligne, 3), jj = deux_chiffres_a(ligne, 6);
    // The two-digit year of a program written this century.
    if (aa < 0 || mm < 0 || jj < 0 || !QDate::isValid(2000 + aa, mm, jj))
        return false;
    c.jour = (2000 + aa) * 10000 + mm * 100 + jj;

    for (int k = 0; k < 5; ++k) {
        c.nombres[k] = lire_nombre(ligne, debuts_nombres[k]);
        if (c.nombres[k] < 0)
            return false;
    }
    return c.nombres[0] != 0 && c.nombres[1] <= c.nombres[0];
}

template <typename Vue> Vue titre_de(Vue ligne)
{
    qsizetype debut = debut_champ_titre, fin = debut_champ_titre + largeur_champ_titre;
    while (debut < fin && code(ligne[debut]) == ' ')
        ++debut;
    while (fin > debut && code(ligne[fin - 1]) == ' ')
        --fin;
    return ligne.sliced(debut, fin - debut);
}

} // namespace

bool lire_colonnes(QByteArrayView ligne, ColonnesResultat& colonnes)
{
    return colonnes_de(ligne, colonnes);
}

bool lire_colonnes(QStringView ligne, ColonnesResultat& colonnes)
{
    return colonnes_de(ligne, colonnes);
}

QByteArrayView titre_resultat(QByteArrayView ligne)
{
    return titre_de(ligne);
}

QStringView titre_resultat(QStringView ligne)
{
    return titre_de(ligne);
}

ChampsResultat champs_sans_titre(const ColonnesResultat& c)
{
    ChampsResultat champs;
    champs.date = QDate(c.jour / 10000, c.jour / 100 % 100, c.jour % 100);
    champs.total = c.nombres[0];
    champs.trouvees = c.nombres[1];
    champs.aides = c.nombres[2];
    champs.erreurs = c.nombres[3];
    champs.secondes = c.nombres[4];
    return champs;
}

bool lire_champs(QStringView ligne, ChampsResultat& champs, QStringView* titre_lu)
{
    ColonnesResultat c;
    if (!lire_colonnes(ligne, c))
        return false;
    champs = champs_sans_titre(c);
    *titre_lu = titre_resultat(ligne);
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

QString ligne_en_mots(QStringView ligne, const QString& modele, const QStringList& mois)
{
    ChampsResultat c;
    QStringView titre;
    if (!lire_champs(ligne, c, &titre) || mois.size() != 12) {
        // Read as it is, less the padding and the separators.
        QString texte = ligne.toString();
        texte.replace(QLatin1Char('|'), QLatin1Char(' '));
        return texte.simplified();
    }
    const QString jour = QString::number(c.date.day()) + QLatin1Char(' ') + mois[c.date.month() - 1]
        + QLatin1Char(' ') + QString::number(c.date.year());
    return modele.arg(jour, titre.toString(), QString::number(c.trouvees), QString::number(c.total),
        QString::number(c.aides), QString::number(c.erreurs), QString::number(c.secondes));
}
