// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The pages of the exercise being edited: 10 pages of 12 pair lines, page and row numbered
// from 1, "" for an empty row. The boxes of the page shown reach it only through ranger_page.
#include "exercise/fichier_exercice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class TableauPages {
public:
    TableauPages();

    const QStringList& page(int p) const { return pages[p - 1]; }
    QString ligne(int p, int r) const { return pages[p - 1][r - 1]; }
    void fixer_ligne(int p, int r, const QString& ligne) { pages[p - 1][r - 1] = ligne; }
    const QList<QStringList>& toutes() const { return pages; }
    // Takes the pages of a file read by the editor (missing lines stay empty).
    void remplacer(const QList<QStringList>& lues);

    // Stores the two boxes of each row into page p: a row with both sides blank becomes empty,
    // a row with one side blank is kept as "left|" or "|right".
    void ranger_page(int p, const QStringList& gauches, const QStringList& droites);
    // The left and right boxes of row r of page p: split at the first bar, both empty without one.
    std::pair<QString, QString> cases(int p, int r) const;

    // Page clipboard. Cut moves the later pages down one place, page 10 becoming empty; paste
    // moves page p and the later ones up one place, the old page 10 being dropped.
    QStringList copier_page(int p) const { return page(p); }
    QStringList couper_page(int p);
    void coller_page(int p, const QStringList& copiee);

    void vider();
    // True when a row of some page holds a character other than a space.
    bool contient_paires() const;
    // Page and row (from 1) of each stored pair that a file could not give back as a pair (a
    // line read with blanks before "@" or "---" loses them when its page is stored), in order.
    QList<std::pair<int, int>> paires_non_relisibles() const;

    // Page and row (from 1) of each row with one item blank, in order.
    QList<std::pair<int, int>> demi_paires() const;

    bool operator==(const TableauPages&) const = default;

private:
    QList<QStringList> pages;
};

// A page clipboard that nothing was copied to: 12 empty lines.
QStringList page_vide();

// Why a typed left item cannot be stored: it would be read back as a marker ("@"), a page break
// ("---"), or, holding a "|", as another pair, the line being split at its first bar. Leading
// spaces do not count, since storing removes them.
bool gauche_refusee(const QString& gauche);
