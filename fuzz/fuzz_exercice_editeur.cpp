// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The editor's reader, with every combination of its options: any file gives at most 10 pages
// of 12 lines, sensible counts, and nothing Windows-1252 cannot write back.
#include "commun_fuzz.h"
#include "editor/lecture_editeur.h"
#include "platform/cp1252.h"

namespace {

QByteArray en_utf16(const QString& texte, bool petit_boutiste)
{
    QByteArray octets(petit_boutiste ? "\xff\xfe" : "\xfe\xff");
    for (QChar c : texte) {
        const char fort = char(c.unicode() >> 8), faible = char(c.unicode() & 0xff);
        octets.append(petit_boutiste ? faible : fort).append(petit_boutiste ? fort : faible);
    }
    return octets;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = fuzz::octets(donnees, taille);
    // A spreadsheet's list saved as "Unicode text" gives what its UTF-8 form gives.
    if (texte_utf8(octets) && !octets.contains('\0')) {
        OptionsLecture options;
        options.accepter_tableur = true;
        options.titre_tableur = QStringLiteral("liste");
        const LectureEditeur utf8 = lire_exercice_editeur(octets, options);
        const QString texte = QString::fromUtf8(octets);
        // Whatever its encoding, a text with NUL or over a tenth of control characters is no
        // text: its UTF-16 form is then not read as UTF-16.
        if (utf8.lu_en_utf8 && texte_lisible(texte))
            for (bool petit : { true, false }) {
                const LectureEditeur utf16 = lire_exercice_editeur(en_utf16(texte, petit), options);
                fuzz::verifier(utf16.lu_en_utf16, "UTF-16 with a signature not read as such");
                fuzz::verifier(utf16.contenu.titre == utf8.contenu.titre && utf16.contenu.pages == utf8.contenu.pages,
                    "UTF-16 read otherwise than UTF-8", texte.left(200));
            }
    }
    for (bool convertir : { false, true })
        for (bool utf8 : { false, true })
            for (bool tableur : { false, true }) {
            OptionsLecture options;
            options.convertir = convertir;
            options.accepter_utf8 = utf8;
            options.accepter_tableur = tableur;
            options.titre_tableur = QStringLiteral("liste");
            const LectureEditeur l = lire_exercice_editeur(octets, options);
            const ContenuExercice& c = l.contenu;
            fuzz::verifier(c.pages.size() <= pages_max, "too many pages");
            for (const QStringList& page : c.pages) {
                fuzz::verifier(page.size() <= paires_max, "too many pairs on a page");
                for (const QString& ligne : page)
                    for (QChar ch : ligne)
                        fuzz::verifier(cp1252::representable(ch), "a character the file cannot hold", ligne);
            }
            fuzz::verifier(l.lignes_non_placees >= 0 && l.caracteres_remplaces >= 0, "negative count");
            // A spreadsheet's file is read as UTF-8 whenever it is valid UTF-8.
            const bool tableur_lu = !l.separateur_tableur.isNull();
            fuzz::verifier(tableur || !tableur_lu, "a spreadsheet's file recognised unasked");
            // UTF-16 is read as such whatever the options, even when its bytes are valid UTF-8 too.
            fuzz::verifier(l.lu_en_utf8 == (!l.lu_en_utf16 && (utf8 || tableur_lu) && texte_utf8(octets)),
                "UTF-8 decided otherwise");
            fuzz::verifier(!tableur_lu || l.paires_tableur >= l.lignes_non_placees, "pairs miscounted");
            // A list's cells never bring a "|" of their own into a pair.
            if (tableur_lu)
                for (const QStringList& page : c.pages)
                    for (const QString& ligne : page)
                        fuzz::verifier(ligne.isEmpty() || ligne.count(QLatin1Char('|')) == 1, "a bar inside an item", ligne);
            fuzz::verifier(c.police >= 0 && c.police <= 2 && c.taille >= 0 && c.taille <= 2,
                "display setting out of range");
            }
    return 0;
}
