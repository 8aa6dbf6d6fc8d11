// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "captions.h"

#include "c_fic.h"

#include <algorithm>
#include <vector>

namespace {

// Numeric value of the first three characters: blanks ignored, reading stops at the
// first character that cannot continue the number.
int valeur_numero(const QString& ligne)
{
    // Only the first three characters count, and blanks inside them are skipped: " 12" and "1 2"
    // both give 12, "-5x" gives -5, and "abc" gives 0.
    const QString debut = ligne.left(3);
    int valeur = 0;
    bool negatif = false, chiffres = false;
    for (QChar c : debut) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        // A sign is taken only before any digit; once digits have started, a sign ends the number
        // like any other non-digit.
        if (!chiffres && !negatif && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            negatif = c == QLatin1Char('-');
            chiffres = false;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        valeur = valeur * 10 + (c.unicode() - '0');
        chiffres = true;
    }
    return negatif ? -valeur : valeur;
}

} // namespace

int chercher_liste(const QStringList& liste, const QString& cle, int n)
{
    // n = 0 compares the key's own length, a negative n compares 99 characters, and any other n
    // compares that many.
    const qsizetype longueur = n == 0 ? cle.size() : (n < 0 ? 99 : n);
    // Both bounds are exclusive: bas = -1 and haut = size leave every index open, so a one-entry
    // list probes index 0 at once.
    qsizetype bas = -1, haut = liste.size();
    if (haut == 0)
        return -1;
    for (;;) {
        const qsizetype milieu = bas + (haut - bas) / 2;
        const int c = QString::compare(cle, liste[milieu].left(longueur), Qt::CaseInsensitive);
        if (c == 0)
            return int(milieu);
        if (c < 0)
            haut = milieu;
        else
            bas = milieu;
        // Adjacent bounds leave no untried index between them, so the key is absent.
        if (haut - 1 == bas)
            return -1;
    }
}

QString remplacer_texte(QString texte, const QString& cherche, const QString& remplacement)
{
    // An empty search string leaves the text as it was.
    if (cherche.isEmpty())
        return texte;
    return texte.replace(cherche, remplacement);
}

void TableCaptions::charger_captions(const QString& chemin)
{
    charger(chemin, false);
}

void TableCaptions::completer_captions(const QString& chemin)
{
    charger(chemin, true);
}

void TableCaptions::charger(const QString& chemin, bool seulement_absents)
{
    if (const auto lignes = lire_lignes(chemin))
        charger_texte(*lignes, seulement_absents);
}

void TableCaptions::charger_texte(const QStringList& lignes, bool seulement_absents)
{
    // One bucket per number, filled in reading order (earlier files first): the table is then
    // sorted in one pass, where inserting line by line made long files quadratic. Entries of
    // one number keep their case-insensitive order, as a sorted list box keeps them.
    std::vector<QStringList> seaux(1000);
    // Entries already in the table go back to their buckets, so a second file merges with the
    // first; each number is read from its zero-padded prefix.
    for (const QString& entree : std::as_const(caption_l))
        seaux[size_t(entree.left(3).toInt())] << entree;
    // Filled from the table as it stood before this call only, so a number repeated within the new
    // lines is added each time.
    std::vector<bool> presents(1000);
    if (seulement_absents)
        for (size_t n = 0; n < seaux.size(); ++n)
            presents[n] = !seaux[n].isEmpty();
    for (const QString& ligne : lignes) {
        const int numero = valeur_numero(ligne);
        // A line whose number reads as 0, negative or above 999 is skipped, and so is a number the
        // table already held when only absent ones are wanted.
        if (numero <= 0 || numero > 999 || presents[size_t(numero)])
            continue;
        // "5  Bonjour" gives number 5, text "Bonjour" once the leading blanks are dropped, and
        // entry "005 Bonjour".
        QString texte = ligne.mid(3);
        qsizetype debut = 0;
        while (debut < texte.size() && texte[debut] == QLatin1Char(' '))
            ++debut;
        seaux[size_t(numero)]
            << QStringLiteral("%1 %2").arg(numero, 3, 10, QLatin1Char('0')).arg(texte.mid(debut));
    }
    caption_l.clear();
    caption_l.reserve(qsizetype(lignes.size()));
    // Buckets joined from 0 to 999 put the zero-padded entries in ascending order, which the
    // binary search of chercher_liste relies on.
    for (QStringList& seau : seaux) {
        if (seau.size() > 1)
            std::stable_sort(seau.begin(), seau.end(), [](const QString& a, const QString& b) {
                return QString::compare(a, b, Qt::CaseInsensitive) < 0;
            });
        caption_l << seau;
    }
}

QString TableCaptions::texte_caption(int n) const
{
    if (n <= 0 || n > 999)
        return {};
    // Comparing only the three-digit prefix matches any entry of that number.
    const int i = chercher_liste(caption_l, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')), 3);
    if (i < 0)
        return {};
    // Four characters drop the "nnn " prefix.
    return remplacer_texte(caption_l[i].mid(4), QStringLiteral("/"), QStringLiteral("\r\n"));
}
