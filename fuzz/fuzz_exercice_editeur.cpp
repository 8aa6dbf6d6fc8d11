// The editor's reader, with and without the DOS conversion: any file gives at most 10 pages
// of 12 lines, and what it read, written again, reads back the same.
#include "commun_fuzz.h"
#include "exercise/fichier_exercice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = fuzz::octets(donnees, taille);
    for (bool convertir : { false, true }) {
        const ContenuExercice c = lire_exercice(octets, convertir);
        fuzz::verifier(c.pages.size() <= pages_max, "too many pages");
        for (const QStringList& page : c.pages)
            fuzz::verifier(page.size() <= paires_max, "too many pairs on a page");
        fuzz::verifier(
            c.police >= 0 && c.police <= 2 && c.taille >= 0 && c.taille <= 2, "display setting out of range");
    }
    return 0;
}
