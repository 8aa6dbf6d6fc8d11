#include "tableur.h"

namespace tableur {

QList<QStringList> lignes(const QString& texte, QChar separateur)
{
    QList<QStringList> sortie;
    QStringList ligne;
    QString champ;
    // The field holds nothing but blanks so far: kept as it grows, as testing the field at
    // each quote would copy it again and again.
    bool champ_blanc = true;
    bool entre_guillemets = false;
    bool ligne_commencee = false;
    const auto finir_ligne = [&]() {
        ligne << champ;
        sortie << ligne;
        ligne.clear();
        champ.clear();
        champ_blanc = true;
        ligne_commencee = false;
    };
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (entre_guillemets) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < texte.size() && texte[i + 1] == QLatin1Char('"')) {
                    champ += c;
                    ++i;
                } else {
                    entre_guillemets = false;
                    // Once per quoted part: a quote reopens only a field still blank.
                    champ_blanc = champ.trimmed().isEmpty();
                }
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // "\r\n" inside a cell is one break.
                if (!(c == QLatin1Char('\n') && i > 0 && texte[i - 1] == QLatin1Char('\r')))
                    champ += QLatin1Char(' ');
            } else {
                champ += c;
            }
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < texte.size() && texte[i + 1] == QLatin1Char('\n'))
                ++i;
            finir_ligne();
            continue;
        }
        ligne_commencee = true;
        if (c == separateur) {
            ligne << champ;
            champ.clear();
            champ_blanc = true;
        } else if (c == QLatin1Char('"') && champ_blanc) {
            // A quote opens a field only at its start; elsewhere it is a character like another.
            champ.clear();
            champ_blanc = false;
            entre_guillemets = true;
        } else {
            champ += c;
            if (!c.isSpace())
                champ_blanc = false;
        }
    }
    if (ligne_commencee || !ligne.isEmpty() || !champ.isEmpty() || entre_guillemets)
        finir_ligne();
    return sortie;
}

QChar separateur(const QString& texte)
{
    if (texte.contains(QLatin1Char('|')))
        return {};
    QChar premier_trouve;
    for (const QChar candidat :
        { QChar(QLatin1Char('\t')), QChar(QLatin1Char(';')), QChar(QLatin1Char(',')) }) {
        const QList<QStringList> rangees = lignes(texte, candidat);
        bool partout = true;
        bool une_paire = false;
        bool meme_nombre = true;
        qsizetype nombre = -1;
        for (qsizetype i = 0; i < rangees.size() && partout; ++i) {
            const QStringList& r = rangees[i];
            if (r.size() == 1 && r.first().trimmed().isEmpty())
                continue;
            if (r.size() < 2) {
                // The first line may be a title alone.
                if (i > 0)
                    partout = false;
                continue;
            }
            if (i > 0)
                une_paire = true;
            if (nombre >= 0 && r.size() != nombre)
                meme_nombre = false;
            nombre = r.size();
        }
        // One line alone is an exercise's title, whatever it holds.
        if (!partout || !une_paire)
            continue;
        if (meme_nombre)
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
