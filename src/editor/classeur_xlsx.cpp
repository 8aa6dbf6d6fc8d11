// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The parts of an .xlsx file: the shared strings and one worksheet.
#include "classeur_parties.h"

#include <cmath>

using namespace classeur;
using namespace classeur::detail;

namespace {

// Excel writes characters XML cannot hold as _xHHHH_ (and a literal "_x" as _x005F_x).
QString decoder_x(const QString& texte)
{
    if (!texte.contains(QLatin1String("_x")))
        return texte;
    QString sortie;
    sortie.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] == QLatin1Char('_') && i + 6 < texte.size() && texte[i + 1] == QLatin1Char('x')
            && texte[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const uint code = QStringView(texte).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                sortie += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        sortie += texte[i];
    }
    return sortie;
}

// The text of <si> or <is>: the <t> of the element or of its runs, phonetic guides left out.
// The reader on its start; leaves it on its end.
QString texte_riche_xlsx(XmlBorne& x, Budget& b)
{
    QString texte;
    int profondeur = 1;
    while (profondeur > 0 && !x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            if (x.name() == u"t") {
                // Counted as read; decoding only shortens it.
                texte += decoder_x(x.texte(b));
            } else if (x.name() == u"rPh" || x.name() == u"phoneticPr" || x.name() == u"rPr") {
                x.skipCurrentElement();
            } else {
                ++profondeur;
            }
            break;
        case QXmlStreamReader::EndElement:
            --profondeur;
            break;
        default:
            break;
        }
    }
    return une_ligne(texte);
}

// The column of a reference ("C7" is 2), or -1 when it names none.
int colonne(QStringView reference)
{
    int n = 0;
    qsizetype i = 0;
    for (; i < reference.size(); ++i) {
        const char32_t c = QChar::toUpper(char32_t(reference[i].unicode()));
        if (c < U'A' || c > U'Z')
            break;
        n = n * 26 + int(c - U'A' + 1);
        if (n > colonnes_max)
            return colonnes_max;
    }
    return i == 0 ? -1 : n - 1;
}

// The text a cell shows, the reader on its start; leaves the reader on its end. A formula written
// without its result is told by `formule_sans_valeur`.
QString texte_cellule_xlsx(
    XmlBorne& x, const QStringList& chaines, Budget& b, const Styles& styles, bool& formule_sans_valeur)
{
    const QString type = x.attributes().value(QLatin1StringView("t")).toString();
    const int style = x.attributes().value(QLatin1StringView("s")).toInt();
    QString valeur;
    QString riche;
    bool a_valeur = false;
    bool a_riche = false;
    bool formule = false;
    while (x.readNextStartElement()) {
        if (x.name() == u"v") {
            valeur = x.texte(b);
            a_valeur = true;
        } else if (x.name() == u"is") {
            riche = texte_riche_xlsx(x, b);
            a_riche = true;
        } else {
            formule = formule || x.name() == u"f";
            x.skipCurrentElement(); // the formula, extensions
        }
    }
    formule_sans_valeur = formule && !a_valeur && !a_riche;
    if (type == u"s") {
        bool ok = false;
        const int i = valeur.trimmed().toInt(&ok);
        return ok && i >= 0 && i < chaines.size() ? chaines[i] : QString();
    }
    if (type == u"inlineStr")
        return a_riche ? riche : QString();
    if (type == u"b")
        return valeur.isEmpty()
            ? QString()
            : (valeur.trimmed() == u"0" ? QStringLiteral("FAUX") : QStringLiteral("VRAI"));
    if (type == u"str" || type == u"e" || type == u"d")
        return une_ligne(decoder_x(valeur));
    if (valeur.isEmpty())
        return QString();
    bool ok = false;
    const double d = valeur.trimmed().toDouble(&ok);
    // Shown as the cell's style shows it: a date column stays dates.
    return ok ? styles.formats.value(style).montrer(d, styles.depuis_1904) : valeur;
}

// A row, the reader on its start; `rangee` is the number of the row before it, moved to its own.
void lire_rangee_xlsx(
    XmlBorne& x, const QStringList& chaines, Lecture& l, Budget& b, const Styles& styles, qint64& rangee)
{
    bool ok = false;
    const qint64 numero = x.attributes().value(QLatin1StringView("r")).toLongLong(&ok);
    rangee = ok && numero > 0 ? numero - 1 : rangee + 1;
    QStringList cellules;
    int suivante = 0;
    while (x.readNextStartElement()) {
        if (x.name() != u"c") {
            x.skipCurrentElement();
            continue;
        }
        const int lue = colonne(x.attributes().value(QLatin1StringView("r")));
        const int col = lue >= 0 ? lue : suivante;
        bool sans_valeur = false;
        const QString texte = texte_cellule_xlsx(x, chaines, b, styles, sans_valeur);
        // Every character a cell shows counts, a shared string at each of its cells.
        if (b.depasse || !b.compter(texte.size()))
            return;
        if (sans_valeur && col < colonnes_max && l.formules_sans_valeur.size() < formules_nommees_max)
            l.formules_sans_valeur.append({ rangee, col });
        suivante = col + 1;
        if (col >= colonnes_max || vide(texte))
            continue;
        if (col < cellules.size()) {
            cellules[col] = texte;
            continue;
        }
        if (!b.prendre_cellules(col + 1 - cellules.size()))
            return;
        while (cellules.size() < col)
            cellules << QString();
        cellules << texte;
    }
    ajouter_rangee(l, b, cellules, 1);
}

} // namespace

Lecture classeur::detail::lire_feuille_xlsx(
    const QByteArray& xml, const QStringList& chaines, Budget& b, const Styles& styles)
{
    Lecture l;
    XmlBorne x(xml);
    qint64 rangee = -1;
    while (!b.depasse && !x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == u"row")
            lire_rangee_xlsx(x, chaines, l, b, styles, rangee);
    }
    l.tronque = b.depasse;
    if (x.hasError() && !b.depasse) {
        l.lignes.clear();
        l.erreur = Erreur::Endommage;
    }
    return l;
}

QStringList classeur::detail::lire_chaines_xlsx(const QByteArray& xml, Budget& b, bool* erreur)
{
    QStringList chaines;
    XmlBorne x(xml);
    while (!b.depasse && !x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si")
            chaines << texte_riche_xlsx(x, b);
    }
    if (erreur)
        *erreur = x.hasError() && !b.depasse;
    return chaines;
}

QStringList classeur::lire_chaines_xlsx(const QByteArray& xml, bool* erreur)
{
    Budget b;
    return detail::lire_chaines_xlsx(xml, b, erreur);
}

Lecture classeur::lire_feuille_xlsx(const QByteArray& xml, const QStringList& chaines, const Styles& styles)
{
    Budget b;
    return detail::lire_feuille_xlsx(xml, chaines, b, styles);
}
