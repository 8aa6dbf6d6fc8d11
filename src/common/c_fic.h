// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// File and path procedures. None of them throws: every failure becomes its result.
// Paths use '/'; the last component of a path is matched without regard to case.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstring>
#include <functional>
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

class TableCaptions;
// The words of the failure texts below, taken once from the caption table at start-up.
void regler_textes_echec(const TableCaptions& captions);
// Why the file could not be written, for a message: its path, then the cause told by the
// system's error code (rights, full disk, read-only disk; the system's own words otherwise).
QString texte_echec(const QString& chemin, int code_systeme);
// Same for a file whose lock could not be had: the folder's rights when they are the cause,
// else the file is busy.
QString texte_echec_verrou(const QString& chemin);
// Ends a write on an open file: flushes, closes, and reports any failure, so that a full disk
// is never taken for success. `ecrit` tells whether the writes themselves went through.
bool terminer_ecriture(QFile& f, bool ecrit, QString* erreur);

// The whole file as stored; nothing when it is absent, a folder or unreadable.
std::optional<QByteArray> lire_octets(const QString& chemin);
// The lines of a Windows-1252 text file (CR LF, LF or CR endings), or nothing when the file
// cannot be read. A final line ending does not make an extra empty line; a UTF-8 signature at
// the start is no text.
std::optional<QStringList> lire_lignes(const QString& chemin);
// The same cut on bytes already read.
QStringList decouper_octets(QByteArrayView octets);
// At most this many bytes of a first line (an exercise's title) are read.
inline constexpr qsizetype longueur_premiere_ligne = 4095;
// The first line of a Windows-1252 text (ended by CR LF, LF or CR), reading only that line.
QString premiere_ligne(QIODevice& entree);
// The first line of a text file, or nothing when it cannot be read.
std::optional<QString> lire_premiere_ligne(const QString& chemin);
// Same for a path known as it is on the disk (from a listing): no lookup of its name, and the
// system's own calls rather than a QFile, as a folder of thousands of files is read this way.
// Nothing either when the bytes read are no text (octets_texte): a picture or a UTF-16 file
// is no exercise to list.
std::optional<QString> lire_premiere_ligne_exacte(const QString& chemin);
// Appends lines, each with CR LF, creating the file when missing, under the file's lock: read
// to its real end, written there, flushed to disk and closed at once. A failure leaves the
// file exactly as it was. A file that is empty or missing gets the `entete` lines first.
bool ajouter_lignes(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr,
    const QStringList& entete = {});
// The same append, for a write kept on this computer until it lands (a pending result): done
// at most once over several tries, even across a crash. Under the lock, the file is read whole
// and the whole block's occurrences (each starting a line) are counted. `avant` is the count
// noted at an earlier try (-1 for none): more now means that try landed. Otherwise the count is
// handed to `noter` (which keeps it where a crash does not lose it; false stops) before the write.
enum class AjoutUnique { Ecrit, DejaLa, Echec };
AjoutUnique ajouter_lignes_une_fois(const QString& chemin, const QStringList& lignes, int& avant,
    const std::function<bool(int)>& noter, QString* erreur = nullptr, const QStringList& entete = {});
// Line-aligned occurrences of `bloc` (whole lines, CR LF ended) in `contenu`.
int compter_bloc(QByteArrayView contenu, QByteArrayView bloc);
// Replaces the whole file atomically: every byte reaches the disk before the new file takes
// the old one's place; a failure leaves the old file whole and no temporary file behind.
// Takes no lock: for files of this computer alone (exercises, exports, copies).
bool ecrire_lignes(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);
// Same for raw bytes.
bool ecrire_octets(const QString& chemin, const QByteArray& octets, QString* erreur = nullptr);

// Files of the shared folders (groups, results): every rewrite under the file's lock.
// Replaces the file whole.
bool remplacer_partage(const QString& chemin, const QByteArray& octets, QString* erreur = nullptr);
bool remplacer_lignes_partage(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);
// Reads the file afresh under its lock (nothing when it is absent), lets `changer` change
// those bytes, and writes them back atomically. `changer` returns false to give up (nothing
// written); leaving the content empty (nothing) writes nothing either.
bool modifier_partage(const QString& chemin,
    const std::function<bool(std::optional<QByteArray>& contenu, QString* erreur)>& changer,
    QString* erreur = nullptr);
// Deletes the file under its lock; a file already gone counts as deleted.
bool supprimer_partage(const QString& chemin, QString* erreur = nullptr);
