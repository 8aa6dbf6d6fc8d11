#pragma once
// The lock taken around every write to a file that several computers may share (the groups
// and results folders on a school server): a small file beside it, made by exclusive create,
// which the server grants to one computer at a time. Locks of the file system itself are not
// used: measured on a network share, they do not exclude between two computers.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace fichiers {

// How long a lock may be waited for, and how long one left unchanged is trusted.
struct DelaisVerrou {
    int attente_ms = 12000; // the bounded wait, after which the write is given up
    // A lock seen unchanged for this long (on this computer's own clock, so that clocks that
    // differ between computers do not matter) was left by a computer that stopped.
    int perime_ms = 10000;
};
// The delays every new lock takes; tests shorten them.
DelaisVerrou delais_verrou();
void regler_delais_verrou(const DelaisVerrou& delais);

// Name of the lock file of a file: hidden, beside it, the same for every spelling of the name
// (".GROUPE00.DAT.lck"). No list the program shows can hold such a name.
QString chemin_verrou(const QString& chemin_fichier);
// True for the name of a lock file or of one being removed.
bool est_nom_verrou(const QString& nom);

class Verrou {
public:
    explicit Verrou(const QString& chemin_fichier);
    ~Verrou();
    Verrou(const Verrou&) = delete;
    Verrou& operator=(const Verrou&) = delete;

    // Waits for the lock, at most the bounded wait. A lock left by a stopped process of this
    // computer is taken over at once; one of another computer once it stayed unchanged for
    // the stale time. False, with the reason in *erreur, when it cannot be had.
    bool prendre(QString* erreur = nullptr);
    bool tenu() const { return pris; }
    // Gives the lock back; only a lock file that is still ours is removed.
    void rendre();

private:
    bool essayer(); // one exclusive create
    bool perime(const QByteArray& contenu) const;
    void retirer_perime(const QByteArray& vu);

    QString chemin;
    QByteArray signature; // what our lock file holds, unique to this taking
    bool pris = false;
    int code_erreur = 0;
    QString texte_erreur;
};

// Write helpers that need the system itself.
// Every byte written to the open file has reached the disk (or the server).
bool forcer_sur_disque(QFileDevice& f);
// The size of the open file as the server has it now: the client's cached attributes are
// refreshed first (they may be a second or more old on a network share, and reads stop at
// the size they hold). -1 when it cannot be had.
qint64 taille_actuelle(QFileDevice& f);
// True when the error is one that a file being replaced by another computer gives for a
// moment (no such file, file exists, busy): worth a few more tries.
bool erreur_passagere(int code_systeme);
// The last system error code.
int derniere_erreur_systeme();
// Waits a few milliseconds between two tries, more after each (randomised so that two
// computers do not keep trying in step).
void patienter(int essai);

} // namespace fichiers
