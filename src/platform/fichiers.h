// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// File names are matched without regard to case, as on the systems the data files come from.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace fichiers {

// Joins a folder (with or without a final '/') and a name.
QString joindre(const QString& dossier, const QString& nom);
// The existing entry of the folder whose name equals `nom` without regard to case (the exact
// name first; among other spellings, the lowest in code order); the plain joined path when
// there is none (so a new file gets the name as given). Reads the folder afresh each time:
// an operation looking up many names builds an Instantane instead.
QString chercher(const QString& dossier, const QString& nom);
// Same, for a full path: only its last component is matched.
QString chercher_chemin(const QString& chemin);
// The other spelling of a path whose exact spelling is known to be absent: the folder's entry
// equal to its last component without regard to case, empty when there is none. One listing,
// no test of the exact name.
QString chercher_autre_graphie(const QString& chemin);
// Names of the plain files of a folder matching a '*'/'?' pattern without regard to case,
// in ascending order of name (compared in capitals), or in the folder's own order when `trier`
// is false. An absent folder lists nothing.
QStringList lister(const QString& dossier, const QString& motif, bool trier = true);
// The entries of a folder, read once for one operation that looks up or lists many names in
// it: each lookup costs nothing more than a table search. Other programs may add or remove files
// meanwhile: one kept longer only names files to try first, the folder being read again when
// such a file cannot be read (the main window's groups).
class Instantane {
public:
    explicit Instantane(const QString& dossier);
    const QString& dossier() const { return chemin; }
    // As fichiers::chercher, on the entries read.
    QString chercher(const QString& nom) const;
    // True when an entry of that name (without regard to case) was read.
    bool contient(const QString& nom) const;
    // True when the entry chercher finds for that name is a plain file.
    bool est_fichier(const QString& nom) const;
    // As fichiers::lister, on the plain files read.
    QStringList lister(const QString& motif, bool trier = true) const;

private:
    QString chemin;
    QStringList fichiers_simples; // in the folder's own order
    QSet<QString> simples; // the same, for lookups
    QHash<QString, QString> par_nom; // case-folded name -> name as written
    QSet<QString> exacts;
};

// The first bytes of a file, at most `taille_max`, read until they hold a line end (CR or LF) or
// the file ends; nothing when it cannot be opened or read. One open, one read and one close for
// a short first line: a folder of thousands of exercises is listed by their titles at about the
// cost of opening each.
// *code_systeme gets the system's error when nothing can be read (ENOENT: no such file).
std::optional<QByteArray> lire_debut(const QString& chemin, qsizetype taille_max, int* code_systeme = nullptr);
// True when the path is a plain file that can be opened for reading: one open, one status and
// one close (*code_systeme as above).
bool ouvrable(const QString& chemin, int* code_systeme = nullptr);
// The whole of a plain file at exactly that path, with one open, one status, the reads and one
// close: nothing for a folder or a file that cannot be opened or read (*code_systeme as above).
std::optional<QByteArray> lire_tout(const QString& chemin, int* code_systeme = nullptr);

// Runs the tasks at once and returns when every one is done: the first on this thread, the
// others on a pool of threads kept for file operations. On a network share each operation
// waits a round trip for the server; independent ones need not wait for each other.
void en_parallele(const QList<std::function<void()>>& taches);

// The system's temporary folder, ending with '/'.
QString dossier_temporaire();
// A folder of this user alone inside the temporary folder, ending with '/': documents
// holding pupils' names go there, out of reach of the computer's other accounts. Created
// with owner-only rights when missing; one that is not a real folder of this user with
// those rights is never used (a fresh private folder is made instead). Empty when no
// private folder can be had.
QString dossier_prive();
// The documents handed to the word processor stay in that folder until it has read them: those
// last written more than `age` ago are removed (the folder is neither made nor searched for).
void retirer_copies(std::chrono::seconds age);

// What the program creates in a class folder is for the class alone: in a folder the class's
// accounts share (group-writable), the group gets the owner's rights; in an account's own
// folder, nobody else gets any. A portable installation folder is left to the system's rules.
enum class Droits { Systeme, Groupe, Prive };
// Sets the rights for everything created from now on under `racine`, whatever the umask: the
// umask itself is narrowed (so that nothing is ever open to others, even for a moment), and
// appliquer_droits() then settles the group and the set-group-id bit.
void regler_droits(const QString& racine, Droits droits);
Droits droits_reglees();
// The rights a class folder calls for: Groupe when it is group-writable, else Prive.
Droits droits_du_dossier(const QString& dossier);
// Gives an entry of the class folder that this account owns the rights of its folder: the
// group as the owner (the class folder's group, set-group-id on folders) or nothing beyond the
// owner. The owner's own rights are kept (a file made read-only stays so). Entries outside the
// class folder, of another account or symbolic links are left alone.
void appliquer_droits(const QString& chemin);
// The same for the entries of the class folder named (found without regard to case) and, for
// those that are folders, for what lies directly in them; returns how many entries were changed.
int harmoniser_droits(const QString& racine, const QStringList& noms);
// Creates one folder with the rights above; a folder that another computer or program created
// at the same moment counts as created.
bool creer_dossier(const QString& chemin);

// Opening a file. Every account of the class's group can put anything in the class folder: a
// link to another account's files, a FIFO, a folder. Below the class folder no link is
// followed, at any level of the path, and only a plain file is opened; a file to change in
// place must also have no other name (a hard link) and belong to the class's group or to this
// account. Outside the class folder links are followed as usual, but only a plain file is opened
// either. An open never waits for a writer. Returns the descriptor, or -1 with errno: ELOOP for
// a link, EISDIR for a folder, ENXIO for anything else that is no plain file, EMLINK for a file
// with another name, EPERM for a file of another group.
int ouvrir(const QString& chemin, int drapeaux, unsigned mode = 0666);
// The same for a QFile (read-only or read-write, with the QIODevice flags asked for).
bool ouvrir(QFile& f, QIODevice::OpenMode mode);
// Removes the entry (a link itself, never what it leads to), reaching it as above; false with
// errno.
bool supprimer(const QString& chemin);
// Cuts a file back to `taille` bytes, opened as above.
bool couper_fichier(const QString& chemin, qint64 taille);

// A whole-file rewrite: a new file of this account is written beside the old one, then renamed
// onto its name. The rename replaces whatever entry has that name (a link is replaced, never
// written through); a folder of that name is refused (EISDIR). The old file's mode is kept,
// and in the class folder the new one gets the class's rights before it takes the name.
class NouvelleVersion {
public:
    NouvelleVersion() = default;
    ~NouvelleVersion(); // abandons what is not validated
    NouvelleVersion(const NouvelleVersion&) = delete;
    NouvelleVersion& operator=(const NouvelleVersion&) = delete;

    // False with code(): the folder cannot be opened, or the old file is read-only (EACCES).
    bool ouvrir(const QString& cible);
    // Every byte, then to disk.
    bool ecrire(const QByteArray& octets);
    // Puts the new file in the old one's place.
    bool valider();
    void abandonner();
    int code() const { return erreur; }

private:
    int dossier = -1;
    int fd = -1;
    QByteArray nom;
    QByteArray provisoire;
    int erreur = 0;
};

// Makes sure an entry that the program owns in the class folder (one of its folders, or its own
// file) is what it should be: anything else of that name (a link, a FIFO, a file where a
// folder belongs) is renamed aside, never followed. Returns the name it was given, empty when
// nothing was moved (or the entry could not be moved: it is then refused wherever it is opened).
QString ecarter_intrus(const QString& chemin, bool dossier);
// The entries of the class folder refused or set aside since the last call (each path once).
QStringList entrees_refusees();

// Why a write failed, from the system's error code (0 when unknown) and, failing that, from
// what the file and its folder allow.
enum class CauseEchec { Droits, DisquePlein, LectureSeule, PasUnFichier, Autre };
CauseEchec cause_echec(const QString& chemin, int code_systeme);

} // namespace fichiers
