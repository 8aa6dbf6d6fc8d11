// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "classeur_formats.h"
#include "classeur_parties.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace classeur {

namespace {

// Excel allows about 64,000 cell styles; a file claiming more is not trusted further.
constexpr qsizetype styles_max = 65536;

// French names indexed from 0: months by month - 1, days by dayOfWeek - 1, Monday first as QDate
// counts.
const char* const mois_longs[] = { "janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août",
    "septembre", "octobre", "novembre", "décembre" };
const char* const mois_courts[] = { "janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.",
    "oct.", "nov.", "déc." };
const char* const jours_longs[] = { "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche" };
const char* const jours_courts[] = { "lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim." };

// The general format: up to 15 significant digits, a decimal comma.
QString general(double valeur)
{
    // 1234.5 gives "1234,5"; 1e20 gives "1E+20".
    QString texte = QString::number(valeur, 'g', 15);
    texte.replace(QLatin1Char('.'), QLatin1Char(',')).replace(QLatin1Char('e'), QLatin1Char('E'));
    return texte;
}

// A piece of a format code: a run of one placeholder letter ("dd", "yyyy", "0"), or text shown
// as it is.
struct Piece {
    // Texte is shown as it is; Date is a run of y, m, d, h or s; Ecoule an elapsed count in
    // brackets; Chiffre one of 0, # or ?; Point, Virgule and Exposant the decimal point, the comma
    // and E+ or E-.
    enum Genre { Texte, Date, Ecoule, AmPm, Chiffre, Point, Virgule, Pourcent, Exposant } genre;
    QString texte; // the letters (lower case) of a date piece, or the text
};

// The section of the code used for the value, cut into pieces. False for what is not read here
// (fractions, text sections).
bool decouper(const QString& code, QList<Piece>& pieces)
{
    // Each step reads one piece; a branch that consumes more characters leaves i on the last of
    // them, and the loop's ++i moves past it.
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        const char16_t l = c.toLower().unicode();
        if (c == QLatin1Char('"')) {
            const qsizetype fin = code.indexOf(QLatin1Char('"'), i + 1);
            pieces.append({ Piece::Texte, code.mid(i + 1, (fin < 0 ? n : fin) - i - 1) });
            // An unclosed quote takes the rest of the code as text.
            i = fin < 0 ? n : fin;
        } else if (c == QLatin1Char('\\') && i + 1 < n) {
            pieces.append({ Piece::Texte, QString(code[++i]) });
        } else if (c == QLatin1Char('_') && i + 1 < n) {
            // An underscore followed by a character leaves room the width of that character: one
            // space here.
            ++i;
            pieces.append({ Piece::Texte, QStringLiteral(" ") });
        } else if (c == QLatin1Char('*') && i + 1 < n) {
            ++i; // a fill character: nothing to fill in a card
        } else if (c == QLatin1Char('[')) {
            const qsizetype fin = code.indexOf(QLatin1Char(']'), i + 1);
            const QString dedans = code.mid(i + 1, (fin < 0 ? n : fin) - i - 1).toLower();
            // [h], [mm] or [ss] (one letter repeated) counts elapsed time; any other bracket, a
            // colour, a condition or a locale, is dropped.
            if (!dedans.isEmpty()
                && (dedans.count(dedans[0]) == dedans.size()
                    && (dedans[0] == QLatin1Char('h') || dedans[0] == QLatin1Char('m') || dedans[0] == QLatin1Char('s'))))
                pieces.append({ Piece::Ecoule, dedans });
            i = fin < 0 ? n : fin; // colours, conditions, locales
        } else if (code.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            // Tested before the date letters, whose m run would otherwise take the M of AM/PM.
            pieces.append({ Piece::AmPm, QStringLiteral("am/pm") });
            i += 4;
        } else if (code.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            pieces.append({ Piece::AmPm, QStringLiteral("a/p") });
            i += 2;
        } else if (code.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
            || code.mid(i, 8).compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) {
            // Also before the letters, since "Standard" holds d and s; either word means the
            // general format, so the section is not read.
            return false;
        } else if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's') {
            qsizetype j = i;
            // Case is folded: "DD" and "dd" both give the run "dd"; "dm" gives two runs.
            while (j < n && code[j].toLower() == QChar(l))
                ++j;
            pieces.append({ Piece::Date, QString(j - i, QChar(l)) });
            i = j - 1;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            // Each placeholder is its own piece, its character kept so that 0 can be told from #
            // and ?.
            pieces.append({ Piece::Chiffre, QString(c) });
        } else if (c == QLatin1Char('.')) {
            pieces.append({ Piece::Point, QString() });
        } else if (c == QLatin1Char(',')) {
            pieces.append({ Piece::Virgule, QString() });
        } else if (c == QLatin1Char('%')) {
            pieces.append({ Piece::Pourcent, QStringLiteral("%") });
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < n
            && (code[i + 1] == QLatin1Char('+') || code[i + 1] == QLatin1Char('-'))) {
            // E counts as an exponent only before a sign; a lone E falls to text.
            pieces.append({ Piece::Exposant, QString() });
            ++i;
        } else if (c == QLatin1Char('/') && !pieces.isEmpty() && pieces.last().genre == Piece::Chiffre) {
            return false; // a fraction
        } else if (c == QLatin1Char('@')) {
            return false;
        } else {
            pieces.append({ Piece::Texte, QString(c) });
        }
    }
    return true;
}

// The sections of a code, cut at ';' outside quotes, brackets and escapes.
QStringList sections(const QString& code)
{
    // "0;(0)" gives two sections; a ';' inside quotes, inside brackets or after a backslash stays
    // in its section.
    QStringList s;
    QString courante;
    bool guillemets = false;
    int crochets = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // An escape is copied with its character so that decouper still reads it as an escape;
        // inside quotes a backslash is plain text.
        if (c == QLatin1Char('\\') && !guillemets && i + 1 < code.size()) {
            courante += c;
            courante += code[++i];
            continue;
        }
        // A stray ']' cannot drive the bracket depth below zero.
        if (c == QLatin1Char('"'))
            guillemets = !guillemets;
        else if (!guillemets && c == QLatin1Char('['))
            ++crochets;
        else if (!guillemets && c == QLatin1Char(']'))
            crochets = std::max(0, crochets - 1);
        if (c == QLatin1Char(';') && !guillemets && crochets == 0) {
            s << courante;
            courante.clear();
        } else {
            courante += c;
        }
    }
    s << courante;
    return s;
}

// In the 1900 system day 1 is 1 January 1900, day 59 is 28 February and day 61 is 1 March (30
// December 1899 + 61); day 60 lands on 28 February here, and montrer_date writes it as 29
// February.
QDate jour_de(qint64 n, bool depuis_1904)
{
    // Day 0 is 1 January 1904.
    if (depuis_1904)
        return QDate(1904, 1, 1).addDays(n);
    // Day 60 is the 29 February 1900 that the first spreadsheets counted and never was. Days
    // before the first are counted back from 30 December 1899, as a spreadsheet that shows them
    // writes them (14 July 1789 is -40345).
    return n >= 0 && n < 60 ? QDate(1899, 12, 31).addDays(n) : QDate(1899, 12, 30).addDays(n);
}

// Spreadsheets count in the Gregorian calendar back to its first day, and stop at the year 9999.
const QDate premier_jour(1582, 10, 15);
const QDate dernier_jour(9999, 12, 31);

QString deux(qint64 n)
{
    // 7 gives "07"; a longer number, 123, stays as it is.
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Nothing for a day spreadsheets do not show.
std::optional<QString> montrer_date(double valeur, const QList<Piece>& pieces, bool depuis_1904)
{
    // Beyond ten million days (some 27,000 years) no shown date is possible, and the product with
    // 86400 stays far from qint64's limit.
    if (std::fabs(valeur) > 1e7)
        return std::nullopt;
    // To the second, as spreadsheets round.
    const qint64 secondes_totales = qint64(std::llround(valeur * 86400.0));
    // Floor division for values before day 0: -0.25 is -21600 seconds, jour is (-21600 - 86399) /
    // 86400 = -1, and 64800 seconds into that day is 18:00.
    const qint64 jour = secondes_totales >= 0 ? secondes_totales / 86400 : (secondes_totales - 86399) / 86400;
    const qint64 dans_le_jour = secondes_totales - jour * 86400;
    // 0.75 gives 64800 seconds: 18:00:00.
    const int heure = int(dans_le_jour / 3600), minute = int(dans_le_jour / 60 % 60), seconde = int(dans_le_jour % 60);
    const QDate date = jour_de(jour, depuis_1904);
    // Out of range: nullopt, and Format::montrer falls back to the general format.
    if (date < premier_jour || date > dernier_jour)
        return std::nullopt;
    const bool fevrier_1900 = !depuis_1904 && jour == 60;
    const int an = fevrier_1900 ? 1900 : date.year();
    const int mois = fevrier_1900 ? 2 : date.month();
    const int quantieme = fevrier_1900 ? 29 : date.day();
    const int semaine = fevrier_1900 ? 3 : date.dayOfWeek(); // a Thursday, as spreadsheets say
    // An AM/PM piece anywhere in the section turns every hour into a 12-hour one.
    bool douze = false;
    for (const Piece& p : pieces)
        douze = douze || p.genre == Piece::AmPm;

    QString sortie;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        switch (p.genre) {
        case Piece::Date: {
            const qsizetype n = p.texte.size();
            switch (p.texte[0].unicode()) {
            case u'y':
                // y and yy give two digits, 2024 as "24"; three letters or more give the full
                // year.
                sortie += n <= 2 ? deux(an % 100) : QString::number(an);
                break;
            case u'd':
                // d, dd, ddd, dddd and longer: 5, 05, short day name, long day name.
                sortie += n == 1 ? QString::number(quantieme)
                    : n == 2     ? deux(quantieme)
                    : n == 3     ? QString::fromUtf8(jours_courts[semaine - 1])
                                 : QString::fromUtf8(jours_longs[semaine - 1]);
                break;
            case u'h': {
                // Hour 0 shows as 12, 13 as 1, 12 as 12.
                const int h = douze ? (heure % 12 == 0 ? 12 : heure % 12) : heure;
                sortie += n == 1 ? QString::number(h) : deux(h);
                break;
            }
            case u's':
                sortie += n == 1 ? QString::number(seconde) : deux(seconde);
                break;
            case u'm': {
                // Minutes after an hour or before seconds; a month otherwise.
                bool minutes = false;
                // The nearest date or elapsed piece before decides first, then the nearest after:
                // "h:mm" and "mm:ss" show minutes, "dd/mm/yyyy" a month, and "[h]:mm" minutes too
                // since its elapsed piece starts with h.
                for (qsizetype j = i - 1; j >= 0; --j)
                    if (pieces[j].genre == Piece::Date || pieces[j].genre == Piece::Ecoule) {
                        minutes = pieces[j].texte[0] == QLatin1Char('h');
                        break;
                    }
                for (qsizetype j = i + 1; !minutes && j < pieces.size(); ++j)
                    if (pieces[j].genre == Piece::Date || pieces[j].genre == Piece::Ecoule) {
                        minutes = pieces[j].texte[0] == QLatin1Char('s');
                        break;
                    }
                // Three or more m are always a month, even next to hours: mmm the short name, mmmm
                // the long one, five or more its first letter.
                if (minutes && n <= 2)
                    sortie += n == 1 ? QString::number(minute) : deux(minute);
                else if (n <= 2)
                    sortie += n == 1 ? QString::number(mois) : deux(mois);
                else if (n == 3)
                    sortie += QString::fromUtf8(mois_courts[mois - 1]);
                else if (n == 4)
                    sortie += QString::fromUtf8(mois_longs[mois - 1]);
                else
                    sortie += QString::fromUtf8(mois_longs[mois - 1]).left(1);
                break;
            }
            default:
                break;
            }
            break;
        }
        case Piece::Ecoule: {
            // Counts from day 0, not within the day: 1.5 is 129600 seconds, 36 in [h], 2160 in
            // [mm]; padded to the number of letters, so 5 in [hh] is "05".
            const qint64 total = secondes_totales;
            const qint64 valeur_ecoulee = p.texte[0] == QLatin1Char('h') ? total / 3600
                : p.texte[0] == QLatin1Char('m')                          ? total / 60
                                                                          : total;
            sortie += QString::number(valeur_ecoulee).rightJustified(p.texte.size(), QLatin1Char('0'));
            break;
        }
        case Piece::AmPm:
            // Chosen on the 24-hour value, in capitals whatever the case of the code.
            sortie += p.texte == QLatin1String("am/pm") ? (heure < 12 ? QStringLiteral("AM") : QStringLiteral("PM"))
                                                        : (heure < 12 ? QStringLiteral("A") : QStringLiteral("P"));
            break;
        // The decimal point and the comma both print as a comma, so "mm:ss.0" gives "05,0".
        case Piece::Point:
            sortie += QLatin1Char(',');
            break;
        case Piece::Chiffre:
            sortie += QLatin1Char('0'); // tenths of a second: the value is rounded to the second
            break;
        case Piece::Virgule:
            sortie += QLatin1Char(',');
            break;
        default:
            sortie += p.texte;
            break;
        }
    }
    return sortie;
}

QString montrer_chiffres(double valeur, const QList<Piece>& pieces, bool signe)
{
    // A first pass reads the section: how many 0 before and after the point, how many placeholders
    // after it, commas and percents; digits after the exponent are not counted.
    int pourcents = 0, entiers_min = 0, decimales = 0, decimales_min = 0;
    bool point = false, milliers = false, exposant = false;
    int diviser = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.genre == Piece::Pourcent)
            ++pourcents;
        else if (p.genre == Piece::Point)
            point = true;
        else if (p.genre == Piece::Exposant)
            exposant = true;
        else if (p.genre == Piece::Chiffre && !exposant) {
            if (point) {
                ++decimales;
                decimales_min += p.texte == QLatin1String("0");
            } else {
                entiers_min += p.texte == QLatin1String("0");
            }
        } else if (p.genre == Piece::Virgule && !point) {
            // Between two digits: thousands; after the last one: a division by a thousand.
            const bool chiffre_apres = i + 1 < pieces.size() && pieces[i + 1].genre == Piece::Chiffre;
            // "#,##0" groups thousands; in "0," the comma ends the digits and 1234567 shows as
            // 1235.
            if (chiffre_apres)
                milliers = true;
            else
                ++diviser;
        }
    }
    // Each % multiplies by 100: 0.125 with "0.0%" gives 12.5 and "12,5%".
    double v = std::fabs(valeur) * std::pow(100.0, pourcents) / std::pow(1000.0, diviser);
    QString nombre;
    if (exposant) {
        // "0.00E+00" asks two decimals: 12345 gives "1,23E+04", the exponent as QString::number
        // writes it.
        nombre = QString::number(v, 'E', decimales);
        nombre.replace(QLatin1Char('.'), QLatin1Char(','));
    } else {
        nombre = QString::number(v, 'f', decimales);
        QString entier = nombre.section(QLatin1Char('.'), 0, 0);
        QString fraction = nombre.section(QLatin1Char('.'), 1);
        // Trailing zeros go down to the number of 0 after the point: 1.5 with "0.0#" is "1.50",
        // then "1,5".
        while (fraction.size() > decimales_min && fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        // With no 0 before the point, a zero whole part vanishes: 0.5 with "#.00" gives ",50".
        if (entier == QLatin1String("0") && entiers_min == 0)
            entier.clear();
        // Zeros fill to the count of 0: 7 with "000" is "007".
        entier = entier.rightJustified(entiers_min, QLatin1Char('0'));
        // No-break spaces every three digits from the right, inserted from the end so earlier
        // positions hold: 1234567, "1234 567", "1 234 567".
        if (milliers)
            for (qsizetype i = entier.size() - 3; i > 0; i -= 3)
                entier.insert(i, QChar(0xA0));
        nombre = entier;
        if (point)
            nombre += QLatin1Char(',') + fraction;
    }
    // A minus only when a non-zero digit is shown: -0.004 with "0.00" gives "0,00". A separate
    // negative section brings its own signs, so signe is false there.
    if (signe && valeur < 0 && nombre.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        nombre.prepend(QLatin1Char('-'));

    // The number where its first digit is, the texts around it as they are.
    QString sortie;
    bool place = false;
    for (const Piece& p : pieces) {
        const bool du_nombre = p.genre == Piece::Chiffre || p.genre == Piece::Point || p.genre == Piece::Virgule
            || p.genre == Piece::Exposant;
        // The whole number is written at the first number piece and later ones are skipped; texts
        // keep their place, so a quoted "Total " then 0 gives "Total 5".
        if (du_nombre) {
            if (!place)
                sortie += nombre;
            place = true;
        } else {
            sortie += p.texte;
        }
    }
    return sortie;
}

// One section of a code, cut into pieces: a date, a number, or one not read here (the general
// format is used then).
struct Section {
    QList<Piece> pieces;
    bool lisible = false;
    bool date = false;

    explicit Section(const QString& texte)
    {
        // A blank section, or one decouper refuses, stays unreadable.
        if (texte.trimmed().isEmpty() || !decouper(texte, pieces))
            return;
        bool chiffres = false;
        for (const Piece& p : pieces) {
            date = date || p.genre == Piece::Date || p.genre == Piece::Ecoule || p.genre == Piece::AmPm;
            chiffres = chiffres || p.genre == Piece::Chiffre;
        }
        // A section of text alone, such as "n/a", has nowhere to put the value and is not
        // readable.
        lisible = date || chiffres;
    }
};

} // namespace

// Built-in format ids; an id not listed gives an empty code, which Format reads as the general
// format. Ids 37 to 40 carry a second section for negatives.
QString format_interne(int id)
{
    static const QHash<int, QString> formats {
        { 1, QStringLiteral("0") },
        { 2, QStringLiteral("0.00") },
        { 3, QStringLiteral("#,##0") },
        { 4, QStringLiteral("#,##0.00") },
        { 9, QStringLiteral("0%") },
        { 10, QStringLiteral("0.00%") },
        { 11, QStringLiteral("0.00E+00") },
        // What a French spreadsheet shows for the short date and hour ids.
        { 14, QStringLiteral("dd/mm/yyyy") },
        { 15, QStringLiteral("d-mmm-yy") },
        { 16, QStringLiteral("d-mmm") },
        { 17, QStringLiteral("mmm-yy") },
        { 18, QStringLiteral("h:mm AM/PM") },
        { 19, QStringLiteral("h:mm:ss AM/PM") },
        { 20, QStringLiteral("hh:mm") },
        { 21, QStringLiteral("hh:mm:ss") },
        { 22, QStringLiteral("dd/mm/yyyy hh:mm") },
        { 37, QStringLiteral("#,##0 ;(#,##0)") },
        { 38, QStringLiteral("#,##0 ;(#,##0)") },
        { 39, QStringLiteral("#,##0.00;(#,##0.00)") },
        { 40, QStringLiteral("#,##0.00;(#,##0.00)") },
        { 45, QStringLiteral("mm:ss") },
        { 46, QStringLiteral("[h]:mm:ss") },
        { 47, QStringLiteral("mm:ss.0") },
        { 48, QStringLiteral("##0.0E+0") },
    };
    return formats.value(id);
}

// Held by shared_ptr, so copies of a Format, and the cache in lire_formats_xlsx, share one
// analysis.
struct Format::Analyse {
    Section positifs;
    // Negative numbers take the second section when the code has one, without their sign.
    std::optional<Section> negatifs;
};

Format::Format(const QString& code)
{
    // An empty code, or one longer than format_longueur_max, leaves analyse null: the general
    // format.
    if (code.isEmpty() || code.size() > format_longueur_max)
        return;
    const QStringList s = sections(code);
    auto a = std::make_shared<Analyse>(Analyse { Section(s[0]), std::nullopt });
    // Only the first two sections are used; an empty second one leaves negatives to the first,
    // with their sign. With "0;(0)", -5 shows as "(5)".
    if (s.size() > 1 && !s[1].isEmpty())
        a->negatifs.emplace(s[1]);
    analyse = std::move(a);
}

QString Format::montrer(double valeur, bool depuis_1904) const
{
    // NaN and infinities take the general format.
    if (!analyse || !std::isfinite(valeur))
        return general(valeur);
    const bool negatif_a_part = valeur < 0 && analyse->negatifs;
    const Section& section = negatif_a_part ? *analyse->negatifs : analyse->positifs;
    if (!section.lisible)
        return general(valeur);
    if (section.date)
        return montrer_date(valeur, section.pieces, depuis_1904).value_or(general(valeur));
    // The second section gets the magnitude and no sign.
    return montrer_chiffres(negatif_a_part ? std::fabs(valeur) : valeur, section.pieces, !negatif_a_part);
}

// Formats come in the order of the xf elements of cellXfs, so an entry's position is that cell
// style's index.
QList<Format> lire_formats_xlsx(const QByteArray& xml, bool* erreur)
{
    QHash<int, QString> propres;
    // Each code is cut once, however many styles use it.
    QHash<QString, Format> analyses;
    QList<Format> formats;
    detail::XmlBorne x(xml);
    bool dans_xf_cellules = false;
    // Stops at styles_max formats, the rest of the file unread.
    while (!x.atEnd() && formats.size() < styles_max) {
        const QXmlStreamReader::TokenType t = x.readNext();
        // Leaving cellXfs clears the flag, so xf elements outside it are not counted.
        if (t == QXmlStreamReader::EndElement && x.name() == u"cellXfs")
            dans_xf_cellules = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == u"numFmt" && propres.size() < styles_max) {
            // A numFmt read after the xf using it is not seen, so a file's own codes must come
            // first; a missing numFmtId reads as 0, not in the built-in table, hence general.
            propres.insert(a.value(QLatin1StringView("numFmtId")).toInt(),
                a.value(QLatin1StringView("formatCode")).toString());
        } else if (x.name() == u"cellXfs") {
            dans_xf_cellules = true;
        } else if (x.name() == u"xf" && dans_xf_cellules) {
            const int id = a.value(QLatin1StringView("numFmtId")).toInt();
            // A file's own code overrides the built-in one of the same id.
            QString code = propres.contains(id) ? propres.value(id) : format_interne(id);
            // General spelled out and no code at all share one cache entry, the empty code.
            if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                code.clear();
            auto trouve = analyses.constFind(code);
            if (trouve == analyses.cend())
                trouve = analyses.insert(code, Format(code));
            formats << *trouve;
        }
    }
    if (erreur)
        *erreur = x.hasError();
    // Any XML error discards every format, and erreur reports it when given.
    if (x.hasError())
        return {};
    return formats;
}

} // namespace classeur
