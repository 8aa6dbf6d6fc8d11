// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Group files of the groups folder: GROUPE<nn>.DAT (44 fixed records of pupils) and
// GROUPE<nn>.PAR (name and passwords of the group). Rules only: paths in, values out.
#include "platform/fichiers.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

inline constexpr int nombre_eleves = 44;
inline constexpr int taille_nom = 15;
inline constexpr int taille_mot_passe = 3;
inline constexpr int taille_fiche = taille_nom + taille_mot_passe; // 18
inline constexpr int taille_fichier_groupe = nombre_eleves * taille_fiche; // 792
inline constexpr int nombre_classes_max = 100; // GROUPE00 to GROUPE99

struct Eleve {
    QString nom;
    QString mot_passe;
    bool operator==(const Eleve&) const = default;
};
using Eleves = std::array<Eleve, nombre_eleves>;

// A number written with two digits, as it enters file names.
QString deux_chiffres(int n);
// "GROUPE07.DAT", "GROUPE07.PAR".
QString nom_fichier_groupe(int num_classe);
QString nom_fichier_parametres(int num_classe);
// The group's name when it has none of its own: caption 110, a blank, the number + 1 in two digits.
QString nom_classe_defaut(const QString& caption_110, int num_classe);
// Results file of pupil `index`: exercise code, "_", group and pupil in two digits, ".DAT".
QString nom_fichier_resultats(const QString& code_exercice, int num_classe, int index);
// The group's exercise list: exercise code, "_", group in two digits, ".LST".
QString nom_liste_classe(const QString& code_exercice, int num_classe);

// The number in a group file's name: "GROUPE" (any case), two digits, ".DAT" (any case) and
// nothing else; -1 for any other name ("GROUPE00 - Copie.DAT" is no group).
int numero_groupe(const QString& nom_fichier);
// The groups: the group files of the folder, in ascending order of number, one per number (a
// name differing only in case from a listed one is left out). A group's number is the one in
// its file name, for every file of the group; its position in this list is only what the
// group arrows walk through.
QStringList repertoire_groupes(const QString& chemin_groupes);
QStringList repertoire_groupes(const fichiers::Instantane& dossier);
// Full path of the file of group `num_classe` as listed, or empty when there is none.
QString chemin_fichier_groupe(const QString& chemin_groupes, int num_classe);
QString chemin_fichier_groupe(const fichiers::Instantane& dossier, int num_classe);

// One entry of the group drop-down list.
struct EntreeClasse {
    int numero = 0;
    QString nom; // line 1 of the group's .PAR when not blank, else the default name
};
// One entry per group file, in the order of repertoire_groupes.
QList<EntreeClasse> entrees_classes(const QString& chemin_groupes, const QString& caption_110);
QList<EntreeClasse> entrees_classes(const fichiers::Instantane& dossier, const QString& caption_110);
// The name the group list gives a group whose .PAR has this first line (nothing: no .PAR).
QString nom_dans_liste(const std::optional<QString>& premiere_ligne, const QString& caption_110, int num_classe);
// The list's name of one group of the folder read, from the first line of its .PAR alone.
QString lire_nom_dans_liste(const fichiers::Instantane& dossier, int num_classe, const QString& caption_110);
// The names of those entries.
QStringList noms_liste_classes(const QString& chemin_groupes, const QString& caption_110);

// The pupils of a group file; records past the end of a short file are empty cells.
// Nothing when the file cannot be read.
std::optional<Eleves> lire_eleves(const QString& chemin_fichier);
// The 792 bytes of a group file holding these pupils.
QByteArray octets_groupe(const Eleves& eleves);

struct ClasseChargee {
    std::optional<Eleves> eleves; // nothing: the group file could not be read
    // The group's file when loading, empty when there was none. Records are written back to
    // it and to no other file.
    QString chemin_fichier;
    QString nom_classe;
    int mode_mot_passe = 0; // 0 none, 1 teacher, 2 teacher and pupils
    QString mot_passe; // teacher password, in clear
    QString nom_liste; // its name in the group list (see nom_dans_liste)
};
// Group `num_classe`: its pupils from GROUPE<nn>.DAT, its name and passwords from
// GROUPE<nn>.PAR (defaults when it is missing).
ClasseChargee charger_classe(const QString& chemin_groupes, int num_classe, const QString& caption_110);
// The same from a reading of the folder made earlier, which saves reading it again: when the
// group file it lists cannot be read any more (renamed or removed since), the folder is read
// afresh. The .PAR is always read afresh.
ClasseChargee charger_classe(const fichiers::Instantane& dossier, int num_classe, const QString& caption_110);

// Number the next group takes: the first gap in the numbers of the listed group files (names
// that are no group file are skipped), else their count. May be 100 or more, which no group
// can take.
int numero_nouvelle_classe(const QStringList& repertoire);

enum class ErreurCreation { Aucune, Complet, Existe, Ecriture };
struct ResultatCreation {
    int num_classe = -1; // the new group's number when created
    ErreurCreation erreur = ErreurCreation::Aucune;
    QString detail; // the system's words for a write failure
};
// Writes the file of a new group: 792 blanks; group 00 gets the five default pupils
// `noms_defaut` (captions 200-204) in records 0 to 4. Never replaces an existing file.
ResultatCreation creer_classe(const QString& chemin_groupes, const QStringList& noms_defaut);

// Rewrites record `index` of a group file in place; every other byte stays as it was. A
// damaged file shorter than 792 bytes is first filled up with blanks so no record moves.
bool ecrire_eleve(const QString& chemin_fichier, int index, const QString& nom, const QString& mot_passe,
    QString* erreur = nullptr);

// Contents of a GROUPE<nn>.PAR file.
struct ParametresClasse {
    QString nom; // line 1 as read (may be blank)
    bool mot_passe_maitre = false; // line 2 is not "-"
    // Line 2: the password's digest (see common/mot_passe.h), or, from an earlier version's file,
    // the password unscrambled; a password to store may also be given in clear.
    QString mot_passe;
    bool mot_passe_eleves = false; // line 3 (read only with a teacher password) is not 0
    // 0 none, 1 teacher password, 2 teacher and pupil passwords.
    int mode_mot_passe() const { return !mot_passe_maitre ? 0 : (mot_passe_eleves ? 2 : 1); }
};
// Nothing when the group has no readable .PAR file.
std::optional<ParametresClasse> lire_parametres(const QString& chemin_groupes, int num_classe);
std::optional<ParametresClasse> lire_parametres(const fichiers::Instantane& dossier, int num_classe);
// Replaces the .PAR file whole: name without surrounding blanks, "-" or the password's digest
// (empty for an empty password), " 1 " or " 0 ". A blank name is written as the group's default
// name (caption 110, a blank, the number + 1 in two digits); line breaks in the name become
// blanks, so the file keeps its three lines. False, with an empty error, when no digest can be made.
bool ecrire_parametres(const QString& chemin_groupes, int num_classe, const ParametresClasse& parametres,
    const QString& caption_110, QString* erreur = nullptr);

// The numeric value of a text line read the old way: blanks ignored, an optional sign and
// the digits that follow; a line without a number is 0.
int valeur_numerique(const QString& texte);

// Names (not paths) of the results files of pupil `index` of group `num_classe` in the
// results folder: any four characters, group and pupil in two digits, ".DAT".
QStringList fichiers_resultats_eleve(const QString& chemin_bilan, int num_classe, int index);
// Deletes these files of the folder; false, with the first failure, when one stays.
bool supprimer_fichiers(const QString& dossier, const QStringList& noms, QString* erreur = nullptr);
