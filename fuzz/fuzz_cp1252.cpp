// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Windows-1252: one character per byte, and encoding what was decoded gives the bytes back.
#include "commun_fuzz.h"
#include "platform/cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = fuzz::octets(donnees, taille);
    const QString texte = cp1252::decoder(octets);
    fuzz::verifier(texte.size() == octets.size(), "decoded length differs");
    fuzz::verifier(cp1252::encoder(texte) == octets, "bytes do not come back");
    // Any text (here the bytes read as UTF-16) encodes to one byte per character.
    const QString libre
        = QString::fromUtf16(reinterpret_cast<const char16_t*>(octets.constData()), octets.size() / 2);
    fuzz::verifier(cp1252::encoder(libre).size() == libre.size(), "encoded length differs");
    fuzz::verifier(cp1252::filtrer(libre).size() <= libre.size(), "filter grew the text");
    return 0;
}
