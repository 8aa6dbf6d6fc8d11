// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A caption file of any content loads without crashing, and every caption it holds is found.
#include "common/captions.h"
#include "commun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QString chemin = fuzz::ecrire(QStringLiteral("ZUMI.TXT"), fuzz::octets(donnees, taille));
    TableCaptions table;
    table.charger_captions(chemin);
    for (const QString& entree : table.entrees()) {
        const int n = entree.left(3).toInt();
        fuzz::verifier(n >= 1 && n <= 999, "caption number out of range", entree);
        fuzz::verifier(!table.texte_caption(n).isNull() || entree.size() <= 4, "caption not found", entree);
    }
    return 0;
}
