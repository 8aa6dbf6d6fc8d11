// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Conversions between the program's QString texts and the single-byte code pages of its files.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace cp1252 {

// Every byte gives exactly one character, so fixed-width fields keep their width.
QString decoder(const QByteArray& octets);
QString decoder(const char* octets, qsizetype taille);
// The byte a character is written as; '?' for a character Windows-1252 cannot hold.
unsigned char octet_hors_latin1(QChar c);
inline unsigned char octet(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) ? static_cast<unsigned char>(u) : octet_hors_latin1(c);
}
// A character that Windows-1252 cannot hold becomes '?', one byte, never more.
QByteArray encoder(const QString& texte);
// True when the character has a byte of its own in Windows-1252.
bool representable(QChar c);
// Keeps only the characters that Windows-1252 can hold.
QString filtrer(const QString& texte);

// DOS code page 850, for text files brought from old DOS machines.
QString decoder_dos(const QByteArray& octets);

} // namespace cp1252
