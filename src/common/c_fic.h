#pragma once
// File and path procedures. None of them throws: every failure becomes its result.
// Paths use '/'; the last component of a path is matched without regard to case.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstring>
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

class QFile;
class QIODevice;

// Calls `ligne` with each line of the text, split at CR LF, LF or CR; a final line ending makes
// no extra empty line. The views point into the text.
template <typename Action> void pour_chaque_ligne(QStringView texte, Action&& ligne)
{
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t c = texte[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        ligne(texte.mid(debut, i - debut));
        if (c == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n')
            ++i;
        debut = i + 1;
    }
    if (debut < texte.size())
        ligne(texte.mid(debut));
}
// The same cut on a file's bytes, where CR and LF are single bytes: each line is found with
// memchr rather than byte by byte.
template <typename Action> void pour_chaque_ligne(QByteArrayView octets, Action&& ligne)
{
    const char* d = octets.data();
    const qsizetype n = octets.size();
    qsizetype debut = 0;
    while (debut < n) {
        const auto* lf = static_cast<const char*>(std::memchr(d + debut, '\n', std::size_t(n - debut)));
        const qsizetype fin = lf ? lf - d : n;
        bool crlf = false;
        // A lone CR also ends a line; a CR just before the LF makes one ending with it.
        while (const auto* cr
            = static_cast<const char*>(std::memchr(d + debut, '\r', std::size_t(fin - debut)))) {
            ligne(QByteArrayView(d + debut, cr - (d + debut)));
            debut = cr - d + 1;
            if (debut == fin && lf) {
                crlf = true;
                break;
            }
        }
        if (!crlf && (debut < fin || lf))
            ligne(QByteArrayView(d + debut, fin - debut));
        debut = fin + 1;
    }
}
// The same lines, as a list.
QStringList decouper_lignes(const QString& texte);
// Puts the text into *erreur when the caller asked for it.
void noter_erreur(QString* erreur, const QString& texte);
// Ends a write on an open file: flushes, closes, and reports any failure, so that a full disk
// is never taken for success. `ecrit` tells whether the writes themselves went through.
bool terminer_ecriture(QFile& f, bool ecrit, QString* erreur);

// The whole file as stored; nothing when it is absent, a folder or unreadable.
std::optional<QByteArray> lire_octets(const QString& chemin);
// The lines of a Windows-1252 text file (CR LF, LF or CR endings), or nothing when the file
// cannot be read. A final line ending does not make an extra empty line.
std::optional<QStringList> lire_lignes(const QString& chemin);
// The first line of a Windows-1252 text (ended by CR LF, LF or CR), reading only that line.
QString premiere_ligne(QIODevice& entree);
// The first line of a text file, or nothing when it cannot be read.
std::optional<QString> lire_premiere_ligne(const QString& chemin);
// Same for a path known as it is on the disk (from a listing): no lookup of its name, and the
// system's own calls rather than a QFile, as a folder of thousands of files is read this way.
std::optional<QString> lire_premiere_ligne_exacte(const QString& chemin);
// Appends lines, each with CR LF, creating the file when missing; flushed and closed at once.
bool ajouter_lignes(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);
// Replaces the whole file atomically: a failure leaves the old file whole.
bool ecrire_lignes(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);
// Same for raw bytes.
bool ecrire_octets(const QString& chemin, const QByteArray& octets, QString* erreur = nullptr);
