// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "fichier_exercice.h"
#include "common/texte_fichier.h"

#include "common/c_fic.h"
#include "common/global.h"
#include "platform/cp1252.h"

#include <QIODevice>

int valeur_chiffre(QChar c)
{
    // Only the ASCII digits 0 to 9 count; any other character gives 0, so a malformed marker value
    // falls back to the first choice.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

int valeur_dernier(const QString& ligne)
{
    return ligne.isEmpty() ? 0 : valeur_chiffre(ligne.back());
}

GenreLigne genre_ligne(const QString& ligne)
{
    if (ligne.startsWith(QLatin1Char('@')))
        return GenreLigne::Marqueur;
    if (ligne.startsWith(QLatin1String("---")))
        return GenreLigne::Saut;
    // Everything else counts as a pair line and takes a position on the page, including an empty
    // line or one with no bar.
    return GenreLigne::Paire;
}

QList<QStringList> pages_vides(int lignes)
{
    // Every page is filled with empty strings up front, so the readers can store at [page -
    // 1][position - 1] without growing the lists.
    return QList<QStringList>(pages_max, QStringList(lignes));
}

QString fin_aide(QString aide)
{
    // Only one final CR LF goes: the reader adds one after each "@A" line, so "a\r\nb\r\n" becomes
    // "a\r\nb", and an empty last help line keeps its break.
    if (aide.endsWith(QLatin1String("\r\n")))
        aide.chop(2);
    return aide;
}

bool paire_non_relisible(const QString& ligne)
{
    return genre_ligne(ligne) != GenreLigne::Paire || ligne.startsWith(QLatin1String("||"));
}

double points_taille(int taille)
{
    switch (taille) {
    case 1:
        return 9.75;
    case 2:
        return 12.0;
    default:
        return 8.25;
    }
}

std::optional<std::pair<QString, QString>> separer_paire(const QString& ligne)
{
    // Only the first bar splits: "a|b|c" gives "a" and "b|c", so the right text may hold bars.
    const qsizetype barre = ligne.indexOf(QLatin1Char('|'));
    if (barre < 0)
        return std::nullopt;
    return std::make_pair(ligne.left(barre), ligne.mid(barre + 1));
}

QString ligne_paire(const QString& gauche, const QString& droite)
{
    // A half-filled pair becomes "", which the pages keep as an empty slot.
    if (!non_blanc(gauche) || !non_blanc(droite))
        return {};
    return oter_blancs(gauche + QLatin1Char('|') + oter_blancs(droite));
}

ContenuExercice charger_exercice(const QStringList& source)
{
    ContenuExercice c;
    c.pages = pages_vides(lignes_page_lues);
    // As long as the chooser shows it: a title of megabytes would take seconds to lay out.
    c.titre = source.value(0).left(longueur_premiere_ligne);
    // Both counters start at 1; each pair line moves the position on even when it is dropped.
    int page = 1;
    int position = 1;
    QString aide;
    for (const QString& ligne : source.mid(1)) {
        switch (genre_ligne(ligne)) {
        case GenreLigne::Paire:
            // Beyond the table the line is dropped: it could never be dealt anyway.
            if (page <= pages_max && position <= lignes_page_lues) {
                c.pages[page - 1][position - 1] = ligne;
                ++c.total_paires;
            }
            ++position;
            break;
        case GenreLigne::Saut:
            // A break starts a new page even when the current one has no pairs, so two breaks in a
            // row leave an empty page.
            ++page;
            position = 1;
            break;
        case GenreLigne::Marqueur: {
            // The first two characters pick the marker; "@X" or a bare "@" is ignored.
            const QStringView genre = QStringView(ligne).left(2);
            if (genre == QLatin1String("@A")) {
                aide += ligne.mid(2) + QLatin1String("\r\n");
                c.a_aide = true;
            } else if (genre == QLatin1String("@C")) {
                // A later "@C" replaces an earlier one, and so do later "@P", "@G" and "@T" lines.
                c.consigne = ligne.mid(2);
            } else if (genre == QLatin1String("@P")) {
                // Only fonts 0 to 2 have a caption: another digit gets the first font.
                const int n = ligne.size() > 2 ? valeur_chiffre(ligne[2]) : 0;
                c.police = n <= 2 ? n : 0;
            } else if (genre == QLatin1String("@G")) {
                // Only a final '1' sets bold; "@G0" or "@G" clears it, while a file with no "@G"
                // line keeps the default of true.
                c.gras = ligne.endsWith(QLatin1Char('1'));
            } else if (genre == QLatin1String("@T")) {
                // The last character is read, not the third: "@T12" gives 2; a value above 2 keeps
                // the size already set.
                const int n = valeur_dernier(ligne);
                if (n <= 2)
                    c.taille = n;
            }
            break;
        }
        }
    }
    c.aide = fin_aide(aide);
    return c;
}

ContenuExercice charger_exercice(QIODevice& source)
{
    return charger_exercice(decouper_octets(source.readAll()));
}

std::optional<ContenuExercice> charger_exercice_fichier(const QString& chemin)
{
    // Bytes the editor would refuse (a picture, UTF-16) are no exercise: no garbage cards, and
    // no title with NUL bytes for the results.
    const std::optional<QByteArray> octets = lire_octets(chemin);
    if (!octets || !octets_texte(*octets))
        return std::nullopt;
    return charger_exercice(decouper_octets(*octets));
}

QStringList lignes_exercice(const ContenuExercice& c)
{
    QStringList lignes;
    lignes << oter_blancs(c.titre);
    for (qsizetype p = 0; p < c.pages.size() && p < pages_max; ++p) {
        const QStringList& page = c.pages[p];
        bool ecrite = false;
        // Only the first paires_max lines of a page are written, so the window's 13th line is not
        // saved, and blank slots are skipped, closing gaps.
        for (qsizetype r = 0; r < page.size() && r < paires_max; ++r) {
            if (non_blanc(page[r]) && !paire_non_relisible(page[r])) {
                lignes << page[r];
                ecrite = true;
            }
        }
        // A page with nothing written gets no break, so it disappears and the later pages move up
        // when the file is read again.
        if (ecrite)
            lignes << QStringLiteral("-----");
    }
    if (non_blanc(c.aide)) {
        // A text box may hand its lines with LF alone; a final line break keeps its empty line.
        for (const QString& l : decouper_lignes(c.aide + QLatin1String("\r\n")))
            lignes << QLatin1String("@A") + l;
    }
    if (non_blanc(c.consigne))
        lignes << QLatin1String("@C") + oter_blancs(c.consigne);
    // Values out of range are clamped: police 5 writes "@P2" and -1 writes "@P0".
    lignes << QStringLiteral("@P%1").arg(qBound(0, c.police, 2));
    lignes << (c.gras ? QStringLiteral("@G1") : QStringLiteral("@G0"));
    lignes << QStringLiteral("@T%1").arg(qBound(0, c.taille, 2));
    return lignes;
}

bool ecrire_exercice(const QString& chemin, const ContenuExercice& contenu, QString* erreur)
{
    return ecrire_lignes(chemin, lignes_exercice(contenu), erreur);
}
