// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "global.h"

#include "captions.h"
#include "platform/cp1252.h"

// Spaces go on the left, then the last n characters are kept, so a text longer than n loses its
// start. For example, "abc" at 5 gives "  abc", and "abcdef" at 4 gives "cdef".
QString cadrer_droite(const QString& texte, int n)
{
    if (n <= 0)
        return {};
    return (QString(n, QLatin1Char(' ')) + texte).right(n);
}

QString cadrer_gauche(const QString& texte, int n)
{
    if (n <= 0)
        return {}; // leftJustified would keep the whole text
    // With truncation on, "abcdef" at 4 gives "abcd", and "abc" at 5 gives "abc  ".
    return texte.leftJustified(n, QLatin1Char(' '), true);
}

QString oter_caractere(const QString& texte, const QString& ch)
{
    if (ch.size() != 1)
        return texte;
    return QString(texte).remove(ch[0]);
}

// Only the space character is trimmed; tabs and line ends are kept, unlike QString::trimmed.
QString oter_blancs(const QString& texte)
{
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && texte[debut] == QLatin1Char(' '))
        ++debut;
    while (fin > debut && texte[fin - 1] == QLatin1Char(' '))
        --fin;
    return texte.mid(debut, fin - debut);
}

bool non_blanc(const QString& texte)
{
    for (QChar c : texte)
        if (c != QLatin1Char(' '))
            return true;
    return false;
}

QString proteger_rtf(const QString& texte)
{
    QString t = remplacer_texte(texte, QStringLiteral("{"), QStringLiteral("("));
    t = remplacer_texte(t, QStringLiteral("}"), QStringLiteral(")"));
    return remplacer_texte(t, QStringLiteral("\\"), QStringLiteral("|"));
}

// Each cp1252 byte is shifted by constante_brouillage, down when writing and up when reading, so
// reading undoes writing for any text cp1252 can hold. Adding 256 before the remainder keeps a
// difference below zero from yielding a negative remainder, so the byte wraps to the top of the
// range instead.
QString brouiller(const QString& texte, bool ecriture)
{
    QByteArray octets = cp1252::encoder(texte);
    for (auto& o : octets) {
        int code = static_cast<unsigned char>(o);
        code = ecriture ? code - constante_brouillage : code + constante_brouillage;
        o = static_cast<char>((code + 256) % 256); // only a damaged file goes out of range
    }
    return cp1252::decoder(octets);
}
