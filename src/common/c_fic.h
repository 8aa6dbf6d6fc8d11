#pragma once
// File and path procedures. None of them throws: every failure becomes its result.
// Paths use '/'; the last component of a path is matched without regard to case.
#include <QString>
#include <QStringList>
#include <optional>

bool fichier_existe(const QString& chemin);

enum class LectureSeule { Non = 0, Oui = -1, Absent = 2 };
LectureSeule lecture_seule(const QString& chemin);

// True when a test file can be created in the folder (given without its final '/').
bool dossier_inscriptible(const QString& dossier);
// What follows the last '/', '\' or ':' of the path.
QString partie_fichier(const QString& chemin);
// The parent of a folder ending with '/', itself ending with '/'; "/" stays "/".
QString dossier_parent(const QString& dossier);
// The system's temporary folder, ending with '/'.
QString dossier_temporaire();

// The lines of a Windows-1252 text file (CR LF, LF or CR endings), or nothing when the file
// cannot be read. A final line ending does not make an extra empty line.
std::optional<QStringList> lire_lignes(const QString& chemin);
// The first line of a text file, or nothing when it cannot be read.
std::optional<QString> lire_premiere_ligne(const QString& chemin);
// Appends lines, each with CR LF, creating the file when missing; flushed and closed at once.
bool ajouter_lignes(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);
// Replaces the whole file atomically: a failure leaves the old file whole.
bool ecrire_lignes(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);
// Same for raw bytes.
bool ecrire_octets(const QString& chemin, const QByteArray& octets, QString* erreur = nullptr);
