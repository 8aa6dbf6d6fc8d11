// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "texte_fichier.h"

#include <QStringDecoder>

QByteArrayView sans_signature(QByteArrayView octets)
{
    if (octets.startsWith(QByteArrayView("\xEF\xBB\xBF", 3)))
        octets = octets.sliced(3);
    return octets;
}

bool octets_texte(QByteArrayView octets)
{
    qsizetype controles = 0;
    for (char o : octets) {
        const auto u = static_cast<unsigned char>(o);
        if (u == 0)
            return false;
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A) || u == 0x7F)
            ++controles;
    }
    return controles * 10 <= octets.size();
}

bool texte_utf8(QByteArrayView octets)
{
    bool non_ascii = false;
    for (char o : octets)
        if (static_cast<unsigned char>(o) >= 0x80) {
            non_ascii = true;
            break;
        }
    if (!non_ascii)
        return false;
    // Stateless: a sequence cut at the end of the file is an error, not a wait for more bytes.
    QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texte = decodeur(octets);
    return !decodeur.hasError();
}
