// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "tableur.h"

namespace tableur {

namespace {

// Walks the text as a spreadsheet cuts it, telling `s` each character of a field (quotes
// removed, a break inside quotes as a space), when a field's start is dropped (blanks before an
// opening quote), and where fields and rows end. One walk for reading the rows and for choosing
// the separator.
template <typename Sortie>
void decouper(QStringView texte, QChar separateur, Sortie& s)
{
    // The field holds nothing but blanks so far: a quote there opens it.
    bool champ_blanc = true;
    // What was added since the field (or its quoted part) began is blanks only.
    bool ajout_blanc = true;
    bool entre_guillemets = false;
    bool ligne_commencee = false;
    const auto ajouter = [&](QChar c) {
        s.ajouter(c);
        if (!c.isSpace())
            ajout_blanc = false;
    };
    const auto finir_champ = [&]() {
        s.fin_champ();
        champ_blanc = true;
        ajout_blanc = true;
    };
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (entre_guillemets) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < texte.size() && texte[i + 1] == QLatin1Char('"')) {
                    ajouter(c);
                    ++i;
                } else {
                    entre_guillemets = false;
                    // Once per quoted part: a quote reopens only a field still blank.
                    champ_blanc = ajout_blanc;
                }
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // "\r\n" inside a cell is one break.
                if (!(c == QLatin1Char('\n') && i > 0 && texte[i - 1] == QLatin1Char('\r')))
                    ajouter(QLatin1Char(' '));
            } else {
                ajouter(c);
            }
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < texte.size() && texte[i + 1] == QLatin1Char('\n'))
                ++i;
            finir_champ();
            s.fin_ligne();
            ligne_commencee = false;
            continue;
        }
        ligne_commencee = true;
        if (c == separateur) {
            finir_champ();
        } else if (c == QLatin1Char('"') && champ_blanc) {
            // A quote opens a field only at its start; elsewhere it is a character like another.
            s.vider_champ();
            ajout_blanc = true;
            champ_blanc = false;
            entre_guillemets = true;
        } else {
            ajouter(c);
            if (!c.isSpace())
                champ_blanc = false;
        }
    }
    if (ligne_commencee || entre_guillemets) {
        finir_champ();
        s.fin_ligne();
    }
}

// The rows, up to the caps.
struct Rangees {
    QList<QStringList> sortie;
    QStringList ligne;
    QString champ;
    qsizetype cellules = 0;
    bool tronque = false;

    // Fields beyond the last column a spreadsheet has are not kept; rows beyond the cap are
    // left out, and that is said.
    bool garder() const { return !tronque && ligne.size() < champs_max; }
    void ajouter(QChar c)
    {
        if (garder())
            champ += c;
    }
    void vider_champ() { champ.clear(); }
    void fin_champ()
    {
        if (cellules >= cellules_max)
            tronque = true;
        if (garder()) {
            ligne << champ;
            ++cellules;
        }
        champ.clear();
    }
    void fin_ligne()
    {
        // A row cut by the cap is left out whole.
        if (!tronque)
            sortie << ligne;
        ligne.clear();
    }
};

// How one candidate cuts the rows, without keeping them: whether every row after the first is
// cut (blank rows aside), whether all are cut into as many fields.
struct Essai {
    qsizetype rangee = 0;
    qsizetype champs = 0;
    bool champ_blanc = true;
    bool partout = true;
    bool une_paire = false;
    bool meme_nombre = true;
    qsizetype nombre = -1;

    void ajouter(QChar c)
    {
        if (!c.isSpace())
            champ_blanc = false;
    }
    void vider_champ() { champ_blanc = true; }
    void fin_champ()
    {
        ++champs;
        if (champs > 1)
            champ_blanc = true;
    }
    void fin_ligne()
    {
        const bool blanche = champs == 1 && champ_blanc;
        if (!blanche && partout) {
            if (champs < 2) {
                // The first line may be a title alone.
                if (rangee > 0)
                    partout = false;
            } else {
                if (rangee > 0)
                    une_paire = true;
                if (nombre >= 0 && champs != nombre)
                    meme_nombre = false;
                nombre = champs;
            }
        }
        ++rangee;
        champs = 0;
        champ_blanc = true;
    }
};

} // namespace

QList<QStringList> lignes(const QString& texte, QChar separateur, bool* tronque)
{
    Rangees r;
    decouper(texte, separateur, r);
    if (tronque)
        *tronque = r.tronque;
    return std::move(r.sortie);
}

QChar separateur(const QString& texte)
{
    QChar premier_trouve;
    for (const QChar candidat :
        { QChar(QLatin1Char('\t')), QChar(QLatin1Char(';')), QChar(QLatin1Char(',')) }) {
        Essai e;
        decouper(texte, candidat, e);
        // One line alone is an exercise's title, whatever it holds.
        if (!e.partout || !e.une_paire)
            continue;
        if (e.meme_nombre)
            return candidat;
        if (premier_trouve.isNull())
            premier_trouve = candidat;
    }
    return premier_trouve;
}

bool est_paire(const QStringList& ligne)
{
    return ligne.size() >= 2 && !ligne[0].trimmed().isEmpty() && !ligne[1].trimmed().isEmpty();
}

QList<Paire> paires(const QList<QStringList>& rangees)
{
    QList<Paire> sortie;
    for (const QStringList& r : rangees) {
        Paire p { r.value(0).trimmed(), r.value(1).trimmed() };
        if (p.gauche.isEmpty() && p.droite.isEmpty())
            continue;
        sortie << p;
    }
    return sortie;
}

} // namespace tableur
