// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The lock taken around every write to a file that several computers may share (the groups
// and results folders on a school server): a small file beside it, made by exclusive create,
// which the server grants to one computer at a time. Locks of the file system itself are not
// used: measured on a network share, they do not exclude between two computers.
//
// The lock is a lease. While it is held, a thread of the holder's own (not the event loop)
// rewrites its counter every period and reads it back; a waiter that sees it unchanged for the
// stale time, on its own clock, takes it over. The holder writes nothing once its lease (a few
// periods after its last good change) ran out, and the stale time is much longer than the
// lease: a holder frozen or delayed at any step for less than their difference finds, on
// waking, its lease run out but its lock untaken. Before its last step it asks
// `encore_a_moi()`, which reads nothing; after a step that may have come late it asks
// `toujours_en_place()`, which reads the lock.
// A waiter that takes a lock over first replaces the locked file by a copy of itself: a
// holder that was frozen longer still and wakes up later writes into the old copy, which
// nobody reads any more, never over the lines written after it.
// Whatever stands under a lock's name (a folder, a link, a pipe, a device, another account's
// file) is never followed nor waited on: judged by what the system says of it, and set aside
// once it stayed unchanged for the stale time.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace fichiers {

struct DelaisVerrou {
    int attente_ms = 30000; // the bounded wait, after which the write is given up
    int periode_ms = 2000; // how often a holder changes its lock
    // A lock seen unchanged for this many periods (on the waiter's own clock, so that clocks
    // that differ between computers do not matter) was left by a computer that stopped. Long:
    // a computer stalled for a minute must find its lock still there.
    int periodes_perime = 45;
    // The holder writes nothing this many periods after its last good change (at most one
    // period less than the stale time).
    int periodes_bail = 3;
    // A holder whose writing thread asks nothing of its lock for this long (a write stuck on a
    // dead server) stops keeping it fresh, so that it does not block the others for good.
    int sans_progres_ms = 20000;
    int perime_ms() const { return periode_ms * periodes_perime; }
    int bail_ms() const { return periode_ms * std::max(1, std::min(periodes_bail, periodes_perime - 1)); }
};
// The delays every new lock takes; tests shorten them.
DelaisVerrou delais_verrou();
void regler_delais_verrou(const DelaisVerrou& delais);

// Texts of the refusal after the bounded wait: the lock held by another program of this
// computer, or by another computer (the file's path, then that computer's name, follow).
// Set from the caption table at start-up; empty texts leave a plain system wording.
// `etranger`: something that is no lock of this program stands under the lock's name (its
// path follows).
void regler_textes_verrou(
    const QString& cet_ordinateur, const QString& autre_ordinateur, const QString& etranger = {});
// Called on the waiting thread when a wait for a lock starts to be felt (true), every few
// tenths of a second while it lasts (true), and when it ends (false): a window shows that it
// is saving and keeps painting. Not called for short waits.
void regler_attente_verrou(std::function<void(bool)> attente);

// Name of the lock file of a file: hidden, beside it, the same for every spelling of the name
// (".GROUPE00.DAT.lck"). No list the program shows can hold such a name.
QString chemin_verrou(const QString& chemin_fichier);
// True for the name of a lock file, of one being removed, or of a shared file's rewrite
// under way (".NAME.t<number>.tmp").
bool est_nom_verrou(const QString& nom);

struct Bail;

class Verrou {
public:
    explicit Verrou(const QString& chemin_fichier);
    ~Verrou();
    Verrou(const Verrou&) = delete;
    Verrou& operator=(const Verrou&) = delete;

    // Waits for the lock, at most the bounded wait. A lock left by a stopped process of this
    // computer (same boot, same process namespace) is taken over at once; any other once it
    // stayed unchanged for the stale time. False, with the reason in *erreur, when it cannot
    // be had.
    bool prendre(QString* erreur = nullptr);
    bool tenu() const;
    // True while the lease runs, so that nobody can have taken the lock over. False once it
    // ran out (the holder was frozen, or the share did not answer), for good: the holder then
    // writes nothing more and starts again under a new lock.
    bool encore_a_moi();
    // True when the lock file still holds what this holder last wrote: nobody took it over
    // up to now, so what was written under it before now is in the file others use. Reads the
    // lock; the lease does not come back.
    bool toujours_en_place();
    // Gives the lock back: removed while the lease runs; otherwise set aside in one step and
    // removed only if it is ours, a lock of another being put back.
    void rendre();

private:
    bool essayer(); // one exclusive create
    bool perime(const QByteArray& contenu) const;
    QString texte_occupe(const QByteArray& vu, bool etranger) const;

    void clore_fichier(const QByteArray& nom, const QByteArray& vu, Verrou& garde_tenue) const;
    void retirer_perime(const QByteArray& nom, const QByteArray& vu, bool clore);

    QString fichier;
    QString chemin;
    QByteArray tete; // the fixed part of what our lock file holds, unique to this taking
    std::shared_ptr<Bail> bail;
    bool garde = false; // the guard of a lock's removal, not a file's lock
    int code_erreur = 0;
    QString texte_erreur;
};

// A hidden name for a shared file's new copy, beside it, unique to this call.
QString nom_temporaire(const QString& chemin_fichier);

// Write helpers that need the system itself.
// Every byte written to the open file has reached the disk (or the server).
bool forcer_sur_disque(QFileDevice& f);
// The size of the open file as the server has it now: the client's cached attributes are
// refreshed first (they may be a second or more old on a network share, and reads stop at
// the size they hold). -1 when it cannot be had.
qint64 taille_actuelle(QFileDevice& f);
// True when the error is one that a file being replaced by another computer gives for a
// moment (no such file, file exists, busy): worth more tries.
bool erreur_passagere(int code_systeme);
// How long such an error is tried again: a network client's cache may answer "no such file"
// for about a second after another computer replaced or removed the file.
constexpr int duree_erreur_passagere_ms = 1500;
// The last system error code.
int derniere_erreur_systeme();
// The system's text for an error code, in the user's language.
QString texte_erreur_systeme(int code);
// Waits a few milliseconds between two tries, more after each (randomised so that two
// computers do not keep trying in step).
void patienter(int essai);

} // namespace fichiers
