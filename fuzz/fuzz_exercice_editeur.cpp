// The editor's reader, with every combination of its options: any file gives at most 10 pages
// of 12 lines, sensible counts, and nothing Windows-1252 cannot write back.
#include "commun_fuzz.h"
#include "editor/lecture_editeur.h"
#include "platform/cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = fuzz::octets(donnees, taille);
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
            fuzz::verifier(l.lu_en_utf8 == ((utf8 || tableur_lu) && texte_utf8(octets)), "UTF-8 decided otherwise");
            fuzz::verifier(!tableur_lu || l.paires_tableur >= l.lignes_non_placees, "pairs miscounted");
            fuzz::verifier(c.police >= 0 && c.police <= 2 && c.taille >= 0 && c.taille <= 2,
                "display setting out of range");
            }
    return 0;
}
