#pragma once
// An .xlsx cell holds a number and the index of a style; what the spreadsheet shows (a date, an
// hour, a percentage) comes from the style's number format. These are shown as a French
// spreadsheet shows them, so that a date column does not become serial numbers on the cards.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace classeur {

struct Styles {
    // The number format code of each cell style (index `s` of a cell), "" for the general one.
    QStringList formats;
    // The workbook counts its days from 1904 rather than 1900.
    bool depuis_1904 = false;
};

// The formats of styles.xml (its cellXfs and numFmts); empty when the part is broken.
QStringList lire_formats_xlsx(const QByteArray& xml);

// The format code Excel means by a built-in number format id, "" for the general one.
QString format_interne(int id);

// The number shown with the format `code`: dates and hours, percentages, fixed decimals and
// thousands; any other code (or the general one) gives the number as the general format shows
// it, with up to 15 digits and a decimal comma.
QString montrer_nombre(double valeur, const QString& code, bool depuis_1904 = false);

} // namespace classeur
