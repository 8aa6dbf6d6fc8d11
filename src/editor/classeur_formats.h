// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// An .xlsx cell holds a number and the index of a style; what the spreadsheet shows (a date, an
// hour, a percentage) comes from the style's number format. These are shown as a French
// spreadsheet shows them, so that a date column does not become serial numbers on the cards.
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace classeur {

// A number format code, cut into its pieces once however many cells use it. A code longer than
// spreadsheets allow (format_longueur_max) is not read: the general format is used instead.
class Format {
public:
    Format() = default; // the general format
    explicit Format(const QString& code);

    // The number shown with this format: dates and hours, percentages, fixed decimals and
    // thousands; any other code (or the general one) gives the number as the general format
    // shows it, with up to 15 digits and a decimal comma.
    QString montrer(double valeur, bool depuis_1904 = false) const;

    struct Analyse;

private:
    std::shared_ptr<const Analyse> analyse;
};

constexpr qsizetype format_longueur_max = 255;

struct Styles {
    // The number format of each cell style (index `s` of a cell).
    QList<Format> formats;
    // The workbook counts its days from 1904 rather than 1900.
    bool depuis_1904 = false;
};

// The formats of styles.xml (its cellXfs and numFmts); empty, with `erreur` set, when the part
// is broken.
QList<Format> lire_formats_xlsx(const QByteArray& xml, bool* erreur = nullptr);

// The format code Excel means by a built-in number format id, "" for the general one.
QString format_interne(int id);

inline QString montrer_nombre(double valeur, const QString& code, bool depuis_1904 = false)
{
    return Format(code).montrer(valeur, depuis_1904);
}

} // namespace classeur
