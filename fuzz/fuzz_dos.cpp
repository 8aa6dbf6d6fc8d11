// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// DOS code page: one character per byte, each a character Windows-1252 can hold or a control.
#include "commun_fuzz.h"
#include "platform/cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = fuzz::octets(donnees, taille);
    const QString texte = cp1252::decoder_dos(octets);
    fuzz::verifier(texte.size() == octets.size(), "decoded length differs");
    for (qsizetype i = 0; i < octets.size(); ++i)
        if (static_cast<unsigned char>(octets[i]) < 0x80)
            fuzz::verifier(texte[i].unicode() == static_cast<unsigned char>(octets[i]), "ASCII changed");
    return 0;
}
