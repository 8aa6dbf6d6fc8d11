#pragma once
// What the readers of a workbook's parts share: the rows' cost so far against the caps, and the
// shape of a cell's text.
#include "classeur.h"
#include "classeur_formats.h"

#include <QString>
#include <QStringView>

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

// Adds a finished row `fois` times (repeated rows share their list). Its cells were counted as
// they were made: the copies are counted here.
inline void ajouter_rangee(Lecture& l, Budget& b, const QStringList& cellules, qint64 fois)
{
    if (cellules.isEmpty())
        return;
    for (qint64 i = 0; i < fois; ++i) {
        if (i > 0 && !b.prendre_cellules(cellules.size()))
            return;
        l.lignes << cellules;
    }
}

// The .xlsx parts, counted against one budget for the whole workbook.
QStringList lire_chaines_xlsx(const QByteArray& xml, Budget& b, bool* erreur);
Lecture lire_feuille_xlsx(const QByteArray& xml, const QStringList& chaines, Budget& b, const Styles& styles);

} // namespace classeur::detail
