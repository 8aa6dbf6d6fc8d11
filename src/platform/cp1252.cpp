// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "cp1252.h"

namespace {

// 0x80-0x9F of Windows-1252; the five undefined bytes keep their C1 code so they round-trip.
constexpr char16_t haut1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The upper half of DOS code page 850, indexed by the byte minus 0x80. Only decoder_dos reads it,
// and nothing is ever encoded back into this page.
constexpr char16_t haut850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2,
    0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4,
    0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD,
    0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0,
    0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Gives the Windows-1252 byte of a character, or -1 when it has none. ASCII and 0xA0-0xFF are the
// same in Latin-1 and Windows-1252, so they map to themselves. The rest is a linear search of the
// 32 entries of haut1252: U+20AC is found at index 0 and gives 0x80. A kept C1 code such as U+0081
// is found too, while U+0080 gives -1.
int octet_de(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (haut1252[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

namespace cp1252 {

QString decoder(const QByteArray& octets)
{
    return decoder(octets.constData(), octets.size());
}

QString decoder(const char* octets, qsizetype taille)
{
    // Windows-1252 is Latin-1 but for 0x80-0x9F, rare in these files: Qt's fast Latin-1
    // conversion first, then only those bytes are looked up.
    QString texte = QString::fromLatin1(octets, taille);
    // Read as unsigned so that bytes above 0x7F compare and index as 0x80-0xFF.
    const auto* b = reinterpret_cast<const unsigned char*>(octets);
    bool c1 = false;
    // The test (b & 0xE0) == 0x80 holds exactly for the bytes 0x80-0x9F. This one cheap pass
    // decides whether the replacing pass below is needed at all.
    for (qsizetype i = 0; i < taille; ++i)
        c1 |= (b[i] & 0xE0) == 0x80;
    if (c1) {
        // fromLatin1 gives one QChar per byte, so byte i and character i line up and each
        // 0x80-0x9F character is replaced in place. For example, byte 0x85 becomes haut1252[5].
        QChar* sortie = texte.data();
        for (qsizetype i = 0; i < taille; ++i)
            if ((b[i] & 0xE0) == 0x80)
                sortie[i] = QChar(haut1252[b[i] - 0x80]);
    }
    return texte;
}

// The slow path of the inline octet(), used only for characters outside ASCII and 0xA0-0xFF. A
// character with no byte becomes '?'.
unsigned char octet_hors_latin1(QChar c)
{
    const int b = octet_de(c);
    return static_cast<unsigned char>(b < 0 ? '?' : b);
}

QByteArray encoder(const QString& texte)
{
    // Each character gives exactly one byte, so the buffer is sized once and every position is
    // written by index.
    QByteArray octets(texte.size(), Qt::Uninitialized);
    char* sortie = octets.data();
    const QChar* entree = texte.constData();
    for (qsizetype i = 0; i < texte.size(); ++i)
        sortie[i] = static_cast<char>(octet(entree[i]));
    return octets;
}

bool representable(QChar c)
{
    return octet_de(c) >= 0;
}

QString filtrer(const QString& texte)
{
    QString garde;
    // The kept text is at most as long as the input, so one reservation covers it. Characters keep
    // their order.
    garde.reserve(texte.size());
    for (QChar c : texte)
        if (representable(c))
            garde.append(c);
    return garde;
}

QString decoder_dos(const QByteArray& octets)
{
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* sortie = texte.data();
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const auto b = static_cast<unsigned char>(octets[i]);
        // Bytes below 0x80 are ASCII; the others are looked up in haut850, one character per byte.
        sortie[i] = b >= 0x80 ? QChar(haut850[b - 0x80]) : QChar(b);
    }
    return texte;
}

} // namespace cp1252
