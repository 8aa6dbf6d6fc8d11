// The .xlsx reader: whole files (zip) through classeur::lire; anything else is the shared
// strings, a 0x1F byte, then the worksheet.
#include "verifier_classeur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = fuzz::octets(donnees, taille);
    if (classeur::peut_etre_classeur(octets)) {
        fuzz::verifier_lecture(classeur::lire(octets));
        return 0;
    }
    fuzz::Decoupe d(octets);
    bool erreur = false;
    const QStringList chaines = classeur::lire_chaines_xlsx(d.suivant(), &erreur);
    for (const QString& c : chaines)
        fuzz::verifier(!c.contains(QLatin1Char('\n')) && !c.contains(QLatin1Char('\r')), "string on two lines", c);
    fuzz::verifier_lecture(classeur::lire_feuille_xlsx(d.suivant(), chaines));
    return 0;
}
