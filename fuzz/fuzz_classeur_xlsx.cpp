// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The .xlsx reader: whole files (zip) through classeur::lire; anything else is the shared
// strings, a 0x1F byte, the worksheet, a 0x1F byte, then the styles.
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
    const QByteArray feuille = d.suivant();
    classeur::Styles styles;
    styles.formats = classeur::lire_formats_xlsx(d.suivant());
    fuzz::verifier_lecture(classeur::lire_feuille_xlsx(feuille, chaines, styles));
    // Any number with any format code: one line of text, never a crash.
    // Any number with any format: never a crash, never longer than a code may make it.
    for (const classeur::Format& format : styles.formats)
        for (double v : { 0.0, -1.5, 46381.25, -40345.0, 1e300, -1e-300 }) {
            const QString t = format.montrer(v);
            fuzz::verifier(t.size() <= 4 * classeur::format_longueur_max + 400, "number shown too long", t.left(200));
        }
    return 0;
}
