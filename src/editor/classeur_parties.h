// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// What the readers of a workbook's parts share: an XML reader bounded in depth, the rows' cost so
// far against the caps, and the shape of a cell's text.
#include "classeur.h"
#include "classeur_formats.h"

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

namespace classeur::detail {

// What the rows have cost so far: text built, and list entries (repeated cells share their text
// but each takes an entry).
struct Budget {
    qsizetype caracteres = 0;
    qsizetype cellules = 0;
    bool depasse = false;

    // Appends at most what the cap leaves.
    void ajouter(QString& texte, QStringView morceau)
    {
        if (depasse)
            return;
        if (caracteres + morceau.size() > caracteres_max) {
            depasse = true;
            return;
        }
        caracteres += morceau.size();
        texte += morceau;
    }
    // Characters made again (a repeated cell, a shared string at each reference).
    bool compter(qint64 n)
    {
        if (depasse || n > caracteres_max - caracteres) {
            depasse = true;
            return false;
        }
        caracteres += qsizetype(n);
        return true;
    }
    bool prendre_cellules(qint64 n)
    {
        if (depasse || cellules + n > cellules_max) {
            depasse = true;
            return false;
        }
        cellules += qsizetype(n);
        return true;
    }
};

// The XML reader of every part, with the few calls the readers use. Past profondeur_max open
// elements the part is taken as damaged: no spreadsheet nests that deep, and the reader's own
// stack of open elements would grow with the file.
class XmlBorne {
public:
    explicit XmlBorne(const QByteArray& xml)
        : x(xml)
    {
    }

    QXmlStreamReader::TokenType readNext()
    {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::StartElement && ++ouverts > profondeur_max)
            x.raiseError(QStringLiteral("nested too deep"));
        else if (t == QXmlStreamReader::EndElement)
            --ouverts;
        return x.tokenType();
    }
    // The next child element of the current one: false at the current one's end.
    bool readNextStartElement()
    {
        while (readNext() != QXmlStreamReader::Invalid) {
            if (x.isEndElement() || x.isEndDocument())
                return false;
            if (x.isStartElement())
                return true;
        }
        return false;
    }
    // Leaves the reader on the end of the current element.
    void skipCurrentElement()
    {
        int niveau = 1;
        while (niveau > 0 && readNext() != QXmlStreamReader::Invalid) {
            if (x.isEndElement())
                --niveau;
            else if (x.isStartElement())
                ++niveau;
        }
    }
    // The text of the current element, its children's left out, counted as it is read.
    QString texte(Budget& b)
    {
        QString t;
        while (readNext() != QXmlStreamReader::Invalid) {
            if (x.isCharacters() || x.isEntityReference())
                b.ajouter(t, x.text());
            else if (x.isEndElement())
                break;
            else if (x.isStartElement())
                skipCurrentElement();
        }
        return t;
    }

    bool atEnd() const { return x.atEnd(); }
    bool hasError() const { return x.hasError(); }
    QStringView name() const { return x.name(); }
    QStringView namespaceUri() const { return x.namespaceUri(); }
    QStringView text() const { return x.text(); }
    QXmlStreamAttributes attributes() const { return x.attributes(); }

private:
    QXmlStreamReader x;
    int ouverts = 0;
};

inline bool vide(const QString& texte)
{
    return texte.trimmed().isEmpty();
}

// An item is one line: a break inside a cell becomes a space, as in a CSV cell.
inline QString une_ligne(QString texte)
{
    texte.replace(QLatin1String("\r\n"), QLatin1String(" "));
    texte.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texte;
}

// Adds a finished row `fois` times (repeated rows share their list). Its cells and characters
// were counted as they were made: the copies are counted here.
inline void ajouter_rangee(Lecture& l, Budget& b, const QStringList& cellules, qint64 fois)
{
    if (cellules.isEmpty())
        return;
    qsizetype caracteres = 0;
    for (const QString& c : cellules)
        caracteres += c.size();
    for (qint64 i = 0; i < fois; ++i) {
        if (i > 0 && (!b.prendre_cellules(cellules.size()) || !b.compter(caracteres)))
            return;
        l.lignes << cellules;
    }
}

// The .xlsx parts, counted against one budget for the whole workbook.
QStringList lire_chaines_xlsx(const QByteArray& xml, Budget& b, bool* erreur);
Lecture lire_feuille_xlsx(const QByteArray& xml, const QStringList& chaines, Budget& b, const Styles& styles);

} // namespace classeur::detail
