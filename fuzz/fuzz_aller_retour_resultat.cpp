// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A results line is always 80 columns whose numbers read back (capped at 9999), and appended to
// a results file of any content it becomes the file's last line, whole.
#include "commun_fuzz.h"
#include "platform/cp1252.h"
#include "results/fichier_resultats.h"
#include "results/ligne_resultat.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    fuzz::Decoupe d(fuzz::octets(donnees, taille));
    // The first field becomes the existing results file, whatever bytes it holds.
    const QByteArray depart = d.suivant();
    const QString date = cp1252::decoder(d.suivant());
    const QString titre = cp1252::decoder(d.suivant());
    int nombres[5];
    for (int& n : nombres) {
        // Each field is padded with NUL or cut to exactly 4 bytes, so a short or empty field still
        // gives a number, e.g. "\x05" reads as 5.
        const QByteArray b = d.suivant().leftJustified(4, '\0', true);
        // Clearing the top bit keeps every number non-negative as an int.
        n = int(qFromLittleEndian<quint32>(b.constData()) & 0x7fffffff);
    }
    const QString ligne
        = ligne_resultat(date, titre, nombres[0], nombres[1], nombres[2], nombres[3], nombres[4]);
    fuzz::verifier(ligne.size() == longueur_ligne_resultat, "line is not 80 columns", ligne);
    for (int k = 0; k < 5; ++k) {
        // Entries 2 to 6 of colonnes_tri are used as 1-based start columns of the five 4-wide
        // number fields, hence the -1.
        const int lu = ligne.mid(colonnes_tri[2 + k] - 1, 4).trimmed().toInt();
        fuzz::verifier(lu == qMin(nombres[k], 9999), "a number reads back wrong", ligne);
    }

    const QString chemin = fuzz::ecrire(QStringLiteral("ZUM_0001.DAT"), depart);
    if (!ajouter_resultat(chemin, ligne, nullptr))
        fuzz::echec("append failed");
    const auto lignes = lire_resultats(chemin);
    fuzz::verifier(lignes && !lignes->isEmpty(), "file unreadable");
    // The expected last line has CR and LF as spaces and goes through a Windows-1252 encode and
    // decode, matching what the file reads back as.
    const QString attendue = QString(ligne)
                                 .replace(QLatin1Char('\r'), QLatin1Char(' '))
                                 .replace(QLatin1Char('\n'), QLatin1Char(' '));
    fuzz::verifier(lignes->last() == cp1252::decoder(cp1252::encoder(attendue)), "the new line is not whole",
        lignes->last());
    return 0;
}
