#pragma once
// The exercises offered to a pupil: entries "title (45 characters)FILE.NAME", from the whole
// exercise folder or from a group's exercise list file.
#include <QString>
#include <QStringList>
#include <optional>

// Where the file name of an entry begins (0-based: column 46).
inline constexpr int colonne_nom_fichier = 45;

// The title without double quotes, cut or filled to 45 characters, then the file name in capitals.
QString ligne_exercice(const QString& titre, const QString& nom_fichier);
// The file name of an entry (column 46 on, without trailing blanks).
QString nom_fichier_entree(const QString& entree);
// Sorts as a sorted list box does: titles without regard to case or accents, then file names.
void trier_entrees(QStringList& entrees);

// One entry for each file of the folder matching the pattern (caption 808) that can be read;
// only the first line of each file is read. Sorted.
QStringList lister_exercices(const QString& dossier, const QString& motif);

// The options of a group without an exercise list, those a fresh list starts with: sound on,
// finished exercises go to the print log.
inline constexpr int option_son_sans_liste = 1;
inline constexpr int option_impression_sans_liste = 1;

struct ListeClasse {
    int option_son = 0;
    int option_impression = 0;
    bool ligne_options = false; // the file has a line 1 (an empty file has none)
    QStringList entrees;   // sorted
};
// A group's exercise list: options from the first and last characters of line 1, then the
// entries whose file exists in the exercise folder (matched without regard to case). An entry
// naming a path rather than a bare file name is dropped like a missing file.
// Nothing when the list file cannot be read.
std::optional<ListeClasse> lire_liste_classe(const QString& chemin_lst, const QString& dossier_exercices);
