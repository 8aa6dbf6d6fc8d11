#pragma once
// Conversions between the program's QString texts and the single-byte code pages of its files.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace cp1252 {

// Every byte gives exactly one character, so fixed-width fields keep their width.
QString decoder(const QByteArray& octets);
// A character that Windows-1252 cannot hold becomes '?', one byte, never more.
QByteArray encoder(const QString& texte);
// True when the character has a byte of its own in Windows-1252.
bool representable(QChar c);
// Keeps only the characters that Windows-1252 can hold.
QString filtrer(const QString& texte);

// DOS code page 850, for text files brought from old DOS machines.
QString decoder_dos(const QByteArray& octets);

} // namespace cp1252
