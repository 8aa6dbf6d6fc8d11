// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The content of an .ods file (content.xml): its first table, row by row.
#include "classeur_parties.h"

#include <algorithm>

using namespace classeur;
using namespace classeur::detail;

namespace {

const QString ns_office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString ns_table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString ns_texte = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// A count written in an attribute, between 1 and `max` (absent or wrong: 1).
qint64 repetitions(const XmlBorne& x, QLatin1StringView nom, qint64 max)
{
    bool ok = false;
    const qint64 n = x.attributes().value(ns_table, nom).toLongLong(&ok);
    return ok && n > 1 ? std::min(n, max) : 1;
}

// The text of a paragraph, the reader on its start; leaves the reader on its end.
void lire_paragraphe_ods(XmlBorne& x, QString& texte, Budget& b)
{
    int profondeur = 1;
    while (profondeur > 0 && !x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::Characters:
            b.ajouter(texte, x.text());
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView nom = x.name();
            if (x.namespaceUri() == ns_texte && nom == u"s") {
                bool ok = false;
                const qint64 c = x.attributes().value(ns_texte, QLatin1StringView("c")).toLongLong(&ok);
                const qsizetype n = ok && c > 1 ? qsizetype(std::min<qint64>(c, 1000)) : 1;
                b.ajouter(texte, QString(n, QLatin1Char(' ')));
                x.skipCurrentElement();
            } else if (x.namespaceUri() == ns_texte && nom == u"tab") {
                b.ajouter(texte, u"\t");
                x.skipCurrentElement();
            } else if (x.namespaceUri() == ns_texte && nom == u"line-break") {
                b.ajouter(texte, u" ");
                x.skipCurrentElement();
            } else if (x.namespaceUri() == ns_texte && (nom == u"span" || nom == u"a" || nom == u"meta")) {
                ++profondeur;
            } else {
                // Notes, comments, frames, fields' hidden parts: not what the cell shows.
                x.skipCurrentElement();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --profondeur;
            break;
        default:
            break;
        }
    }
}

// The text a cell shows, the reader on its start; leaves the reader on its end. A formula cell
// that holds no result is told by `formule_sans_valeur`.
QString texte_cellule_ods(XmlBorne& x, Budget& b, bool& formule_sans_valeur)
{
    const QXmlStreamAttributes attributs = x.attributes();
    QString texte;
    bool paragraphe = false;
    while (x.readNextStartElement()) {
        if (x.namespaceUri() == ns_texte && (x.name() == u"p" || x.name() == u"h")) {
            if (paragraphe)
                b.ajouter(texte, u" ");
            paragraphe = true;
            lire_paragraphe_ods(x, texte, b);
        } else {
            // Comments (office:annotation), pictures, a sheet inside the cell.
            x.skipCurrentElement();
        }
    }
    if (!paragraphe) {
        // Written by a program that gives the value alone.
        const QStringView valeur = attributs.value(ns_office, QLatin1StringView("string-value"));
        b.ajouter(texte, valeur.isEmpty() ? attributs.value(ns_office, QLatin1StringView("value")) : valeur);
        formule_sans_valeur = texte.isEmpty() && attributs.hasAttribute(ns_table, QLatin1StringView("formula"))
            && !attributs.hasAttribute(ns_office, QLatin1StringView("value-type"));
    }
    return une_ligne(texte);
}

// A row, the reader on its start; `rangee` is its number in the sheet, moved past it.
void lire_rangee_ods(XmlBorne& x, Lecture& l, Budget& b, qint64& rangee)
{
    const qint64 fois = repetitions(x, QLatin1StringView("number-rows-repeated"), 1'048'576);
    QStringList cellules;
    // Empty cells are only kept before a filled one: a row ends with thousands of them.
    qint64 vides_en_attente = 0;
    while (x.readNextStartElement()) {
        if (x.namespaceUri() != ns_table
            || (x.name() != u"table-cell" && x.name() != u"covered-table-cell")) {
            x.skipCurrentElement();
            continue;
        }
        qint64 n = repetitions(x, QLatin1StringView("number-columns-repeated"), colonnes_max);
        bool sans_valeur = false;
        const QString texte = texte_cellule_ods(x, b, sans_valeur);
        if (b.depasse)
            return;
        const qint64 colonne = cellules.size() + vides_en_attente;
        if (sans_valeur && colonne < colonnes_max
            && l.formules_sans_valeur.size() < formules_nommees_max)
            l.formules_sans_valeur.append({ rangee, int(colonne) });
        if (vide(texte)) {
            vides_en_attente = std::min<qint64>(vides_en_attente + n, colonnes_max);
            continue;
        }
        const qint64 place = colonnes_max - cellules.size() - vides_en_attente;
        if (place <= 0)
            continue;
        n = std::min(n, place);
        // The cell itself was counted as it was read: its copies are counted here.
        if (!b.prendre_cellules(vides_en_attente + n) || !b.compter((n - 1) * texte.size()))
            return;
        for (qint64 i = 0; i < vides_en_attente; ++i)
            cellules << QString();
        vides_en_attente = 0;
        for (qint64 i = 0; i < n; ++i)
            cellules << texte;
    }
    ajouter_rangee(l, b, cellules, fois);
    rangee += fois;
}

// The first sheet, the reader on its start. Groups of rows hold rows and groups: entering one
// is a count, not a call, however deep they nest.
void lire_table_ods(XmlBorne& x, Lecture& l, Budget& b)
{
    int groupes = 0;
    qint64 rangee = 0;
    while (!b.depasse) {
        if (!x.readNextStartElement()) {
            // The end of a group, of the table, or of what could be read.
            if (groupes == 0 || x.atEnd())
                return;
            --groupes;
        } else if (x.namespaceUri() != ns_table) {
            x.skipCurrentElement();
        } else if (x.name() == u"table-row") {
            lire_rangee_ods(x, l, b, rangee);
        } else if (x.name() == u"table-row-group" || x.name() == u"table-header-rows"
            || x.name() == u"table-rows") {
            ++groupes;
        } else {
            x.skipCurrentElement();
        }
    }
}

} // namespace

Lecture classeur::lire_contenu_ods(const QByteArray& xml)
{
    Lecture l;
    Budget b;
    XmlBorne x(xml);
    bool table = false;
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.namespaceUri() == ns_table
            && x.name() == u"table") {
            table = true;
            lire_table_ods(x, l, b);
            break;
        }
    }
    l.tronque = b.depasse;
    if (!b.depasse && (x.hasError() || !table)) {
        l.lignes.clear();
        l.erreur = Erreur::Endommage;
    }
    return l;
}
