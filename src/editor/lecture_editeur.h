// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The editor's reader of exercise files. It differs from the exercise window's: 10 pages of 12
// rows, the font and size digits taken from the last character, and on request the conversion
// of a text file written under DOS. Lines that find no place are counted, never spread over
// rows that already hold something.
#include "classeur.h"
#include "common/texte_fichier.h"
#include "exercise/fichier_exercice.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The most bytes the editor reads: a text file (an exercise, a word list) and a workbook. Beyond,
// the file is refused with its size, before it is read.
constexpr qint64 octets_max_texte = 4LL * 1024 * 1024;
constexpr qint64 octets_max_classeur = 32LL * 1024 * 1024;

struct OptionsLecture {
    // The file comes from DOS: code page 850, and "\" (or else "/") separates the pair.
    bool convertir = false;
    // A file that is valid UTF-8 and holds non-ASCII characters is read as UTF-8 (text files
    // written by today's editors); the separator step still follows `convertir`.
    bool accepter_utf8 = false;
    // A spreadsheet's file (see tableur.h), or a workbook's (classeur.h), is recognised before
    // the rules above, unless every line after the first is an exercise's line (holds "|", or is
    // a page separator or a marker). A text list is UTF-16, UTF-8, or else DOS or Windows-1252 as
    // its accented letters show (dos_probable); when they do not tell, `convertir` decides. Its
    // title, when line 1 is a pair, is this name.
    bool accepter_tableur = false;
    QString titre_tableur;
    // A spreadsheet's first row that looks like column headings is left out (the teacher said
    // it is no pair).
    bool entete_ecartee = false;
};

struct LectureEditeur {
    ContenuExercice contenu; // 10 pages of 12 lines
    // Non-blank pair lines beyond the 12th row of a page or after the 10th page.
    int lignes_non_placees = 0;
    // Characters that Windows-1252 cannot hold, each replaced by '?'.
    int caracteres_remplaces = 0;
    // Characters it lacks, written as their faithful equivalent (typographie.h).
    int caracteres_equivalents = 0;
    bool lu_en_utf8 = false;
    bool lu_en_utf16 = false;
    // The separator of a spreadsheet's file, null for an exercise file.
    QChar separateur_tableur;
    // The pairs a spreadsheet's file gave, placed or not.
    int paires_tableur = 0;
    // Set for a workbook (.ods, .xlsx): Aucune when its first sheet was read, else why nothing
    // was read.
    std::optional<classeur::Erreur> classeur;
    // The sheet (or the text list) was larger than what is kept: its last rows were left out.
    bool liste_tronquee = false;
    // A text list read in the DOS code page.
    bool lu_en_dos = false;
    // "|" separates an exercise's items: inside a list's cell it became "¦". Characters changed.
    int barres_remplacees = 0;
    // Workbook cells of columns A and B holding a formula without its result ("B12").
    QStringList formules_sans_valeur;
    // The file gave nothing at all: no title, no pair, no line.
    bool vide = false;
    // The size of a file refused as too large to read; 0 otherwise.
    qint64 trop_grand = 0;
    // Non-blank lines the editor has no box for: a pair line without "|", a marker it does not
    // know. Saving would lose them.
    int lignes_ignorees = 0;
    // Pair lines of an exercise with one side blank: shown, to be completed before Save.
    int demi_paires = 0;
    // A spreadsheet's first pair row when it looks like column headings (left and right cells);
    // empty otherwise. It is read as a pair unless OptionsLecture::entete_ecartee.
    QStringList entete;
    // Spreadsheet rows with something beyond the second column, which is not read.
    int colonnes_en_trop = 0;
    // Texts cut to the length a box holds (counted by the window that shows them).
    int textes_coupes = 0;
    // The pairs came from a spreadsheet's rows (lire_rangees).
    bool depuis_rangees = false;
    // The bytes were not the program's own: DOS, UTF-8, a signature, a spreadsheet's list.
    bool converti = false;

    // The file was read as an exercise with nothing dropped or converted: saving the editor's
    // content over it loses nothing of it.
    bool entier() const
    {
        return separateur_tableur.isNull() && !classeur && !depuis_rangees && !converti && !lu_en_utf8
            && !lu_en_utf16 && lignes_non_placees == 0 && caracteres_remplaces == 0
            && caracteres_equivalents == 0 && lignes_ignorees == 0 && demi_paires == 0 && textes_coupes == 0;
    }
};

// The line with its first "\" (or, when it holds none, its first "/") replaced by "|".
QString changer_separateur(QString ligne);

// True for bytes the editor reads as text: UTF-16 (see lire_exercice_editeur) or octets_texte.
bool octets_editeur(const QByteArray& octets);

// A decoded text is text, as octets_texte says of bytes: no NUL, and control characters (line
// ends, tabs, form feeds and DOS's end mark aside) no more than a tenth of its characters.
bool texte_lisible(QStringView texte);

// The bytes (neither UTF-8 nor UTF-16) are more likely French text written under DOS (code
// page 850) than in Windows-1252: its accented letters where words have them; nothing when the
// bytes do not tell.
std::optional<bool> dos_probable(QByteArrayView octets);

// The separator for the pair replaced by a character an item may hold.
constexpr char16_t barre_remplacee = u'\u00A6';

// Reads an exercise, or a spreadsheet's list when options allow it. UTF-16 (with a signature,
// or without one when its NUL bytes show it) is read as text whatever the options.
LectureEditeur lire_exercice_editeur(const QByteArray& octets, OptionsLecture options = {});

// A spreadsheet's rows (column A the left item, column B the right one, from a text list or a
// workbook) into the editor's pages: the title row, a heading row, pairs twelve to a page.
void lire_rangees(QList<QStringList> rangees, const OptionsLecture& options, LectureEditeur& l);
// Nothing when the file cannot be read.
std::optional<LectureEditeur> lire_exercice_editeur_fichier(
    const QString& chemin, OptionsLecture options = {});

// The content alone, without the counts.
ContenuExercice lire_exercice(const QByteArray& octets, bool convertir = false);
ContenuExercice lire_exercice(QIODevice& source, bool convertir = false);
std::optional<ContenuExercice> lire_exercice_fichier(const QString& chemin, bool convertir = false);
