// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The board's reader: any file gives at most 10 pages of 13 lines and a total it can count.
#include "commun_fuzz.h"
#include "exercise/fichier_exercice.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    QByteArray octets = fuzz::octets(donnees, taille);
    QBuffer source(&octets);
    source.open(QIODevice::ReadOnly);
    const ContenuExercice c = charger_exercice(source);
    fuzz::verifier(c.pages.size() <= pages_max, "too many pages");
    int lignes = 0;
    for (const QStringList& page : c.pages) {
        fuzz::verifier(page.size() <= lignes_page_lues, "too many lines on a page");
        for (const QString& l : page)
            lignes += l.isEmpty() ? 0 : 1;
    }
    fuzz::verifier(c.total_paires <= pages_max * lignes_page_lues, "total above what pages hold");
    fuzz::verifier(c.police >= 0 && c.police <= 2, "font out of range");
    (void)lignes;
    return 0;
}
