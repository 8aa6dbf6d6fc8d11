// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// What every harness shares: a private scratch folder and a way to fail loudly.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille);

namespace fuzz {

// A folder of this process, emptied of nothing: harnesses overwrite their own files.
QString dossier();
// A fresh subfolder of dossier() (removed and made again).
QString sous_dossier(const QString& nom);
// Writes the bytes to dossier()/nom and returns the path.
QString ecrire(const QString& nom, const QByteArray& octets);
// The input as bytes.
QByteArray octets(const uint8_t* donnees, size_t taille);
// A property that does not hold: abort, so that the fuzzer keeps the input.
[[noreturn]] void echec(const char* quoi, const QString& detail = {});
inline void verifier(bool condition, const char* quoi, const QString& detail = {})
{
    if (!condition)
        echec(quoi, detail);
}

// Cuts the input into pieces at a byte value: to draw several fields from one input.
class Decoupe {
public:
    Decoupe(const QByteArray& octets, char separateur = '\x1f')
        : reste(octets)
        , sep(separateur)
    {
    }
    QByteArray suivant();
    int entier(int max); // 0..max from the next byte (0 when the input is used up)
    bool vide() const { return reste.isEmpty(); }

private:
    QByteArray reste;
    char sep;
};

} // namespace fuzz
