// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "listes_imprimees.h"

#include "common/c_fic.h"
#include "common/global.h"
#include "groups/liste_exercices.h"
#include "platform/cp1252.h"
#include "platform/fichiers.h"

namespace {

const QString crlf = QStringLiteral("\r\n");
// The header declares code page 1252, the one cp1252::encoder writes. It also declares three
// fonts, used below as \f0 (Arial), \f1 (Courier New) and \f2.
const QString entete = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl"
                                      "{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
                                      "{\\f1\\fmodern\\fprq1\\fcharset0 Courier New;}"
                                      "{\\f2\\fnil\\fcharset0 Times New Roman;}}");
const QString couleurs = QStringLiteral("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}");
const QString debut_titre = QStringLiteral("\\viewkind4\\uc1\\pard\\b\\f0\\fs24 ");
const QString fin_titre = QStringLiteral("\\b0");
// \fs sizes are in half-points (\fs24 is 12 pt, \fs20 is 10 pt); \li852 indents the entries, which
// are set in the fixed-width \f1.
const QString debut_liste = QStringLiteral("\\pard\\par\\li852\\f1\\fs20 ");
const QString debut_exercice = QStringLiteral("\\pard\\par\\li852\\fs20 ");
const QString fin_ligne_rtf = QStringLiteral("\\par");
const QString debut_italique = QStringLiteral("\\i ");
const QString fin_italique = QStringLiteral("\\i0\\par");
const QString fin_document = QStringLiteral("}");
// Titles are cut to this many characters, then cadrer_gauche pads them to it.
constexpr int largeur_titre = 70;
// Windows-1252 0x97 once encoded.
constexpr QChar tiret_long(0x2014);

} // namespace

QString nom_liste_imprimee()
{
    // Not the print log's copy's name (results/journal), in any capitals.
    return QStringLiteral("ZUMI_listes.rtf");
}

QByteArray rtf_liste(const QStringList& entrees, const QString& caption_800)
{
    // No entry gives empty bytes, not an empty document.
    if (entrees.isEmpty())
        return {};
    QString texte = entete + couleurs + debut_titre + caption_800 + fin_titre + debut_liste;
    // Every entry goes through proteger_rtf before it is written into the RTF text.
    for (const QString& e : entrees)
        texte += proteger_rtf(e) + fin_ligne_rtf + crlf;
    texte += crlf + fin_document + crlf;
    return cp1252::encoder(texte);
}

// Unlike rtf_liste, no entry still yields a document: header, colour table and closing brace.
QByteArray rtf_contenu(const QStringList& entrees, const QString& dossier_exercices)
{
    QString texte = entete + couleurs + crlf;
    const fichiers::Instantane dossier(dossier_exercices);
    for (const QString& e : entrees) {
        const QString nom = nom_fichier_entree(e);
        const std::optional<QStringList> lignes = lire_lignes(dossier.chercher(nom));
        // The entry is skipped when it names no file or its file cannot be read. A file with no
        // lines gives an empty title.
        if (nom.isEmpty() || !lignes)
            continue;
        const QString titre = lignes->isEmpty() ? QString() : lignes->first();
        texte += debut_titre + cadrer_gauche(proteger_rtf(titre.left(largeur_titre)), largeur_titre)
            + fin_titre + proteger_rtf(nom) + crlf;
        texte += debut_exercice;
        for (qsizetype i = 1; i < lignes->size(); ++i) {
            const QString ligne = proteger_rtf(lignes->at(i));
            // Lines starting with '@' are markers. Only @A and @C are printed, in italics without
            // their two-letter prefix; any other '@' line is left out.
            if (!ligne.startsWith(QLatin1Char('@')))
                texte += ligne + fin_ligne_rtf + crlf;
            else if (ligne.startsWith(QLatin1String("@A")) || ligne.startsWith(QLatin1String("@C")))
                texte += debut_italique + ligne.mid(2) + fin_italique + crlf;
        }
        // A rule of 40 em dashes closes each exercise.
        texte += QString(40, tiret_long) + fin_ligne_rtf + crlf;
    }
    texte += fin_document + crlf;
    return cp1252::encoder(texte);
}
