// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Word lists kept in a spreadsheet's own file (.ods or .xlsx): the cells of the first sheet as
// rows of text, as the spreadsheet shows them. The zip container is opened with libzip, the
// XML inside is read with QXmlStreamReader. Files of any origin are expected here: sizes are
// capped before anything is unpacked or repeated.
#include "classeur_formats.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace classeur {

enum class Erreur {
    Aucune,
    // Neither an .ods nor an .xlsx (a word-processor file, an old binary workbook, ...).
    PasClasseur,
    // A spreadsheet's file that cannot be read: cut short, a broken zip, broken XML.
    Endommage,
    // Protected by a password.
    Chiffre,
    // Unpacks to more than the caps below.
    TropGrand,
};

// A cell of the sheet: its row from 0, its column from 0 (A).
struct Cellule {
    qint64 rangee = 0;
    int colonne = 0;
    friend bool operator==(const Cellule&, const Cellule&) = default;
};
// Its name as a spreadsheet writes it: "B12".
QString nom_cellule(Cellule c);

struct Lecture {
    // One list per row that holds something, in sheet order; a row's cells from column A up to
    // its last filled cell, empty cells as empty strings. Line breaks inside a cell are spaces.
    QList<QStringList> lignes;
    Erreur erreur = Erreur::Aucune;
    // The sheet held more cells or text than is kept: the rows beyond were left out.
    bool tronque = false;
    // Cells holding a formula whose result the file does not hold (a program that writes the
    // formula alone): read empty. The first ones only.
    QList<Cellule> formules_sans_valeur;
};

// Caps: what one part of the file may unpack to, and what the rows may hold in all, every
// character made counted (a repeated cell, a shared string at each of its cells, a number as
// its format writes it); how deep elements may nest; how many formula cells are named.
constexpr qint64 octets_max_partie = 16LL * 1024 * 1024;
constexpr qsizetype cellules_max = 250'000;
constexpr qsizetype caracteres_max = 4 * 1024 * 1024;
constexpr int colonnes_max = 16384;
constexpr int profondeur_max = 256;
constexpr qsizetype formules_nommees_max = 100;

// True when the bytes start as a zip or as a compound file (the container of a workbook
// protected by a password): only then may lire() find a spreadsheet in them.
bool peut_etre_classeur(const QByteArray& octets);

// The first sheet of an .ods or .xlsx file, recognised by its content, not by its name.
Lecture lire(const QByteArray& octets);

// The parts on their own (the fuzz harnesses feed them directly).
// content.xml of an .ods file.
Lecture lire_contenu_ods(const QByteArray& xml);
// sharedStrings.xml of an .xlsx file: one text per entry, rich-text runs joined.
QStringList lire_chaines_xlsx(const QByteArray& xml, bool* erreur = nullptr);
// One worksheet of an .xlsx file, with the shared strings and the number formats of its workbook.
Lecture lire_feuille_xlsx(const QByteArray& xml, const QStringList& chaines, const Styles& styles = {});

} // namespace classeur
