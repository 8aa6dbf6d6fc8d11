// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "tableau_pages.h"

#include "common/global.h"

// Builds paires_max empty strings, so a page always has one row for each pair index.
QStringList page_vide()
{
    return QStringList(paires_max);
}

TableauPages::TableauPages()
    : pages(pages_vides(paires_max))
{
}

void TableauPages::remplacer(const QList<QStringList>& lues)
{
    // Clearing first leaves empty any page or row the file does not give, instead of keeping the
    // previous exercise; pages past pages_max and rows past paires_max are dropped.
    vider();
    for (qsizetype p = 0; p < lues.size() && p < pages_max; ++p)
        for (qsizetype r = 0; r < lues[p].size() && r < paires_max; ++r)
            pages[p][r] = lues[p][r];
}

void TableauPages::ranger_page(int p, const QStringList& gauches, const QStringList& droites)
{
    for (int r = 0; r < paires_max; ++r) {
        // value() gives an empty string past the end, so box lists shorter than paires_max leave
        // the remaining rows empty.
        const QString g = gauches.value(r);
        const QString d = droites.value(r);
        // A half pair stays, for Save to name it: it is never dropped in silence.
        pages[p - 1][r]
            = !non_blanc(g) && !non_blanc(d) ? QString() : oter_blancs(g + QLatin1Char('|') + oter_blancs(d));
    }
}

std::pair<QString, QString> TableauPages::cases(int p, int r) const
{
    // An empty row, or a line with no bar, gives two empty boxes.
    const auto paire = separer_paire(ligne(p, r));
    if (!paire)
        return {};
    return *paire;
}

QStringList TableauPages::couper_page(int p)
{
    const QStringList coupee = page(p);
    // Removing then appending keeps pages_max pages: cutting page 3 moves pages 4 to 10 down to 3
    // to 9 and leaves page 10 empty.
    pages.removeAt(p - 1);
    pages.append(page_vide());
    return coupee;
}

void TableauPages::coller_page(int p, const QStringList& copiee)
{
    // Inserting then dropping the last keeps pages_max pages: pasting at page 3 moves the old
    // pages 3 to 9 up to 4 to 10.
    pages.insert(p - 1, copiee);
    pages.removeLast();
    // A clipboard of another length still gives a page of 12 rows.
    QStringList& collee = pages[p - 1];
    collee.resize(paires_max);
}

void TableauPages::vider()
{
    pages = pages_vides(paires_max);
}

bool TableauPages::contient_paires() const
{
    for (const QStringList& p : pages)
        for (const QString& l : p)
            if (non_blanc(l))
                return true;
    return false;
}

QList<std::pair<int, int>> TableauPages::paires_non_relisibles() const
{
    QList<std::pair<int, int>> fautives;
    // Numbers run from 1 because ligne subtracts one; blank rows are never reported.
    for (int p = 1; p <= pages_max; ++p)
        for (int r = 1; r <= paires_max; ++r)
            if (non_blanc(ligne(p, r)) && paire_non_relisible(ligne(p, r)))
                fautives.append({ p, r });
    return fautives;
}

QList<std::pair<int, int>> TableauPages::demi_paires() const
{
    QList<std::pair<int, int>> places;
    for (int p = 1; p <= pages_max; ++p)
        for (int r = 1; r <= paires_max; ++r) {
            if (!non_blanc(ligne(p, r)))
                continue;
            const auto paire = separer_paire(ligne(p, r));
            // A line without a bar counts as a half pair, as do "left|" and "|right".
            if (!paire || !non_blanc(paire->first) || !non_blanc(paire->second))
                places.append({ p, r });
        }
    return places;
}

bool gauche_refusee(const QString& gauche)
{
    QStringView g(gauche);
    // Only spaces are skipped: "  @a" is refused, but a tab before "@" is not passed over here.
    while (g.startsWith(QLatin1Char(' ')))
        g = g.mid(1);
    return g.startsWith(QLatin1Char('@')) || g.startsWith(QLatin1String("---"))
        || g.contains(QLatin1Char('|'));
}
