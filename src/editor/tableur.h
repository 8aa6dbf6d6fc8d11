// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Word lists saved by a spreadsheet (CSV or text): rows of fields cut by one separator, a field
// in double quotes holding the separator, line breaks or doubled quotes as plain text.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace tableur {

// What the rows keep: a spreadsheet's columns, and cells in all (as for a workbook).
constexpr qsizetype champs_max = 16384;
constexpr qsizetype cellules_max = 100'000;

// The rows of the text cut at the separator outside double quotes. A line break inside quotes
// becomes a space, since an item is one line. A last empty line (the file's end) gives no row.
// Past cellules_max the rows are left out and `tronque` is set.
QList<QStringList> lignes(const QString& texte, QChar separateur, bool* tronque = nullptr);

// The separator of a spreadsheet's text (tab, ';' or ','), or a null character when the text
// is not one: some line after the first lacks the separator outside quotes (blank lines
// aside). Among the separators found in every line, one that cuts every line into the same
// number of fields wins, as a spreadsheet writes them.
QChar separateur(const QString& texte);

// The pairs of the rows: column 1 the left item, column 2 the right item, both without blanks
// at their ends; further columns are ignored. Rows with both items blank are left out.
struct Paire {
    QString gauche;
    QString droite;
};
QList<Paire> paires(const QList<QStringList>& lignes);

// A row is a pair when its first two fields both hold something other than blanks.
bool est_paire(const QStringList& ligne);

} // namespace tableur
