// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The fixed-width line that records one exercise in a pupil's results file.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// Width of a results line, separators included.
inline constexpr int longueur_ligne_resultat = 80;

// "yy-mm-dd|title (45)|total|found|help|errors|seconds|": the numbers right-justified in 4
// columns (above 9999, 9999), exactly 80 characters.
QString ligne_resultat(
    const QString& date, const QString& titre, int total, int trouvees, int aides, int erreurs, int secondes);

// Appends the line with CR LF to the results file, created when missing.
bool ajouter_resultat(const QString& chemin_fichier, const QString& ligne, QString* erreur);

// The fields of a results line, read back.
struct ChampsResultat {
    QDate date;
    QString titre; // without the blanks that pad it
    int total = 0;
    int trouvees = 0;
    int aides = 0;
    int erreurs = 0;
    int secondes = 0;
    bool operator==(const ChampsResultat&) const = default;
};
// Moved as plain bytes when a long history grows.
Q_DECLARE_TYPEINFO(ChampsResultat, Q_RELOCATABLE_TYPE);

// The columns of a line checked before any text is made of it: its day and its five numbers
// (total, found, help, errors, seconds).
struct ColonnesResultat {
    int jour = 0; // yyyymmdd: a later day is a larger number
    int nombres[5] = {};
};
// The rule of lire_champs, on a line of the file's bytes (Windows-1252: the separators, digits
// and blanks are ASCII) or on its text.
bool lire_colonnes(QByteArrayView ligne, ColonnesResultat& colonnes);
bool lire_colonnes(QStringView ligne, ColonnesResultat& colonnes);
// Where the title of a line lies: its 45 columns from the 10th, as written.
inline constexpr int debut_champ_titre = 9;
inline constexpr int largeur_champ_titre = 45;
// The title of a line whose columns were checked: its field without the blanks that pad it.
QByteArrayView titre_resultat(QByteArrayView ligne);
QStringView titre_resultat(QStringView ligne);
// The fields of checked columns; the title is left empty.
ChampsResultat champs_sans_titre(const ColonnesResultat& colonnes);

// The fields of a line as ligne_resultat writes it (blanks after the last "|" are allowed, as a
// hand edit leaves them). Nothing for a line that is short, has a separator out of place, a
// date that is no day, a number field that is not blanks then digits, no pair in total, or
// more pairs found than in total: such a line cannot be read as a result.
std::optional<ChampsResultat> lire_champs(QStringView ligne);
// The same, with the title left in *titre as a view into the line (champs.titre is not set): no
// copy is made when a file repeats the same titles.
bool lire_champs(QStringView ligne, ChampsResultat& champs, QStringView* titre);

// A line as a screen reader reads it well: `modele` holds %1 the day in words, %2 the title, %3
// the pairs found, %4 their total, %5 the helps, %6 the errors and %7 the seconds; `mois` the
// twelve months' names. A line that cannot be read comes back without padding nor separators.
QString ligne_en_mots(QStringView ligne, const QString& modele, const QStringList& mois);
