// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "verrou.h"
#include "ajout.h"
#include "verrou_copie.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fichiers {

namespace {

    std::mutex reglages;
    DelaisVerrou delais_courants;
    QString texte_cet_ordinateur;
    QString texte_autre_ordinateur;
    QString texte_etranger;
    std::function<void(bool)> rappel_attente;

    // What each lock waited on was seen to hold, and since when on this computer's clock: kept
    // between two waits, so that a lock left by a stopped computer is judged stale once, even
    // when each wait is shorter than the stale time.
    struct Vu {
        QByteArray signature;
        qint64 depuis = 0;
    };
    std::mutex observations_m;
    QHash<QByteArray, Vu> observations;
    // A fair wait. A computer that waited a while says so in a file beside the lock; one that
    // gave the lock back a moment ago and wants it again first looks for that file, and if it is
    // there lets the waiting computer pass. Only a writer that comes straight back pays a look.
    QHash<QByteArray, qint64> rendus;
    constexpr qint64 retour_immediat_ms = 1000;
    constexpr qint64 attente_signalee_ms = 100;
    // Longer than a waiter's pause between two tries (patienter) and one try on a share.
    constexpr int pause_courtoisie_ms = 40;

    QByteArray nom_attente(const QByteArray& verrou)
    {
        return verrou + ".attente";
    }

    const QByteArray marque = QByteArrayLiteral("ZUMI-verrou");
    // Lines of a lock: marque, pid, boot, computer, taking, process namespace, counter.
    enum Ligne { L_marque, L_pid, L_demarrage, L_poste, L_tirage, L_espace, L_compteur };
    constexpr int chiffres_compteur = 16;

    // Milliseconds on a clock that goes on while the computer sleeps (a laptop lid closed
    // mid-write must find its lease run out on waking) and that no clock setting moves.
    // Whole milliseconds: a wait is over only when it exceeds its length.
    qint64 maintenant()
    {
        timespec t {};
        clock_gettime(CLOCK_BOOTTIME, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    QByteArray encoder(const QString& chemin)
    {
        return QFile::encodeName(chemin);
    }

    QByteArray espace_processus()
    {
        char lien[128];
        const ssize_t n = ::readlink("/proc/self/ns/pid", lien, sizeof lien - 1);
        return n > 0 ? QByteArray(lien, n) : QByteArray();
    }

    // What stands under a lock's name, as the server has it. Opened without following a link
    // and without waiting (a pipe would block for ever), read only when it is a plain file, and
    // only its first bytes (locks have a fixed length, so a size the client cached never cuts
    // one short). Anything else is known by its kind, number, size and time alone.
    struct Entree {
        enum Etat { Absente, Verrou, Etrangere } etat = Absente;
        QByteArray contenu; // a lock's bytes
        QByteArray signature; // what must stay the same for it to be stale
        int code = 0; // the system's error when it was not there or could not be looked at
    };

    QByteArray signature_stat(const struct stat& st, bool avec_temps)
    {
        QByteArray s = QByteArray::number(quint64(st.st_mode & S_IFMT), 8) + ':' + QByteArray::number(quint64(st.st_ino))
            + ':' + QByteArray::number(qint64(st.st_size));
        if (avec_temps)
            s += ':' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
                + QByteArray::number(qint64(st.st_mtim.tv_nsec));
        return s;
    }

    constexpr qint64 taille_max_verrou = 512;

    Entree lire_entree(const QByteArray& chemin)
    {
        Entree e;
        int fd;
        do
            fd = ::open(chemin.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        struct stat st {};
        if (fd < 0) {
            e.code = errno;
            if (e.code == ENOENT || e.code == ENOTDIR)
                return e;
            // A link (ELOOP), another account's file, ...: known by what the folder says of it.
            if (::lstat(chemin.constData(), &st) != 0) {
                e.code = errno;
                return e;
            }
            e.etat = Entree::Etrangere;
            e.signature = signature_stat(st, true);
            return e;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > taille_max_verrou) {
            const int code = errno;
            ::close(fd);
            e.etat = Entree::Etrangere;
            e.code = st.st_mode ? 0 : code;
            e.signature = signature_stat(st, true);
            return e;
        }
        QByteArray octets(taille_max_verrou, Qt::Uninitialized);
        ssize_t lu;
        do
            lu = ::read(fd, octets.data(), size_t(octets.size()));
        while (lu < 0 && errno == EINTR);
        const int code = errno;
        ::close(fd);
        if (lu < 0) {
            e.etat = Entree::Etrangere;
            e.code = code;
            e.signature = signature_stat(st, true);
            return e;
        }
        octets.truncate(lu);
        e.etat = Entree::Verrou;
        e.contenu = octets;
        e.signature = octets;
        return e;
    }

    // The lock's content; nothing when it is not there or is no readable lock.
    std::optional<QByteArray> lire_verrou(const QByteArray& chemin)
    {
        const Entree e = lire_entree(chemin);
        if (e.etat != Entree::Verrou)
            return std::nullopt;
        return e.contenu;
    }

    bool ecrire_tout(int fd, const QByteArray& octets)
    {
        ssize_t n;
        do
            n = ::pwrite(fd, octets.constData(), size_t(octets.size()), 0);
        while (n < 0 && errno == EINTR);
        return n == octets.size();
    }

    bool synchroniser(int fd)
    {
        return ::fdatasync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    }

    // Puts a lock set aside back under its name, unless a new one was made there meanwhile:
    // a hard link never replaces. Where the file system has no hard links, a rename that does
    // not replace; only where neither exists, a rename after a look (not atomic).
    void remettre(const QByteArray& de_cote, const QByteArray& chemin)
    {
        if (::link(de_cote.constData(), chemin.constData()) != 0 && errno != EEXIST) {
            if (::renameat2(AT_FDCWD, de_cote.constData(), AT_FDCWD, chemin.constData(), RENAME_NOREPLACE) == 0)
                return;
            if (errno != EEXIST && ::access(chemin.constData(), F_OK) != 0)
                if (std::rename(de_cote.constData(), chemin.constData()) == 0)
                    return;
        }
        ::unlink(de_cote.constData());
    }

    QByteArray nom_de_cote(const QByteArray& chemin)
    {
        return chemin + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + ".old";
    }

    // Removes what stands under `chemin` only if it is still what was seen (`attendu`, its
    // signature), in one step that no other process can slip into: it is set aside under a
    // name of our own, then looked at there; one that turns out to be another's (made or
    // changed in between) is put back. A folder set aside and not empty stays aside, hidden.
    void retirer_si(const QByteArray& chemin, const QByteArray& attendu)
    {
        const QByteArray de_cote = nom_de_cote(chemin);
        if (std::rename(chemin.constData(), de_cote.constData()) != 0)
            return;
        Entree e = lire_entree(de_cote);
        // A rename changes no kind, number, size nor time of what it moves.
        if (e.signature != attendu) {
            remettre(de_cote, chemin);
            return;
        }
        if (::unlink(de_cote.constData()) != 0 && (errno == EISDIR || errno == EPERM))
            ::rmdir(de_cote.constData());
    }

} // namespace

// What a taken lock shares with the thread that keeps it fresh. The lease's state is read
// without waiting for a change of the lock under way (which may hang on a network).
struct Bail {
    std::mutex io; // the lock file's descriptor and the writes to it
    std::mutex m; // contenu
    QByteArray chemin;
    QByteArray tete;
    int fd = -1;
    quint64 compteur = 0;
    QByteArray contenu; // what our lock holds now; empty when nothing could be written
    std::atomic<qint64> valable_jusqu_a { 0 }; // we write nothing from this time on
    std::atomic<qint64> dernier { 0 }; // time of the last change
    std::atomic<qint64> progres { 0 }; // the last time the holder asked about its lease
    std::atomic<bool> perdu { false };
    DelaisVerrou d;

    // A step sent just before the lease runs out must still reach the server in time.
    qint64 marge() const { return qint64(d.periode_ms); }
    QByteArray contenu_numero(quint64 n) const
    {
        return tete + QByteArray::number(n, 16).rightJustified(chiffres_compteur, '0') + '\n';
    }
    QByteArray contenu_actuel()
    {
        std::lock_guard<std::mutex> g(m);
        return contenu;
    }
    // Ours while the lease runs. A lease that ran out (the process was stopped, the share did
    // not answer) is lost for good, whether or not another took the lock meanwhile: the
    // holder starts again, and what it wrote late is looked for.
    bool valable()
    {
        if (!perdu && maintenant() >= valable_jusqu_a)
            perdu = true;
        return !perdu;
    }
    // Changes the counter, then reads it back by name: a lock removed or replaced meanwhile
    // (taken over, removed by another) is ours no more. The lease then runs from the moment
    // the change was sent, provided it arrived while the last one still ran. A holder that
    // asked nothing for too long is stuck: its lease is left to run out. Called with io held.
    void rafraichir()
    {
        const qint64 envoi = maintenant();
        if (!valable() || envoi - progres > d.sans_progres_ms)
            return;
        const QByteArray nouveau = contenu_numero(compteur + 1);
        if (!ecrire_tout(fd, nouveau))
            return;
        // What the lock holds from now on, flushed or not: its release compares with it.
        ++compteur;
        {
            std::lock_guard<std::mutex> g(m);
            contenu = nouveau;
        }
        if (!synchroniser(fd))
            return;
        const std::optional<QByteArray> lu = lire_verrou(chemin);
        if (!lu || *lu != nouveau) {
            perdu = true;
            return;
        }
        if (!valable())
            return;
        dernier = envoi;
        valable_jusqu_a = envoi + d.bail_ms() - marge();
    }
};

namespace {

    // The one thread that keeps every lock of this process fresh, whatever the event loop does.
    class Rafraichisseur {
    public:
        static Rafraichisseur& instance()
        {
            static Rafraichisseur r;
            return r;
        }
        void ajouter(const std::shared_ptr<Bail>& b)
        {
            std::lock_guard<std::mutex> g(m);
            if (!fil.joinable())
                fil = std::thread([this] { boucle(); });
            baux.push_back(b);
            cv.notify_all();
        }
        void retirer(const std::shared_ptr<Bail>& b)
        {
            std::lock_guard<std::mutex> g(m);
            baux.erase(std::remove(baux.begin(), baux.end(), b), baux.end());
        }
        ~Rafraichisseur()
        {
            {
                std::lock_guard<std::mutex> g(m);
                fin = true;
                cv.notify_all();
            }
            if (fil.joinable())
                fil.join();
        }

    private:
        void boucle()
        {
            std::unique_lock<std::mutex> g(m);
            while (!fin) {
                // Wakes often enough for the shortest period of the locks held.
                qint64 pas = 1000;
                for (const auto& b : baux)
                    pas = std::min<qint64>(pas, std::max(10, b->d.periode_ms / 4));
                cv.wait_for(g, std::chrono::milliseconds(pas));
                if (fin)
                    break;
                const std::vector<std::shared_ptr<Bail>> a_voir = baux;
                g.unlock();
                const qint64 t = maintenant();
                for (const auto& b : a_voir) {
                    std::lock_guard<std::mutex> gb(b->io);
                    if (b->fd >= 0 && t - b->dernier >= b->d.periode_ms)
                        b->rafraichir();
                }
                g.lock();
            }
        }

        std::mutex m;
        std::condition_variable cv;
        std::vector<std::shared_ptr<Bail>> baux;
        std::thread fil;
        bool fin = false;
    };

    // A short wait is not shown; a longer one is, and keeps the window painted.
    constexpr qint64 attente_montree_ms = 300;

} // namespace

DelaisVerrou delais_verrou()
{
    std::lock_guard<std::mutex> g(reglages);
    return delais_courants;
}

void regler_delais_verrou(const DelaisVerrou& delais)
{
    std::lock_guard<std::mutex> g(reglages);
    delais_courants = delais;
}

void regler_textes_verrou(const QString& cet_ordinateur, const QString& autre_ordinateur, const QString& etranger)
{
    std::lock_guard<std::mutex> g(reglages);
    texte_cet_ordinateur = cet_ordinateur;
    texte_autre_ordinateur = autre_ordinateur;
    texte_etranger = etranger;
}

void regler_attente_verrou(std::function<void(bool)> attente)
{
    std::lock_guard<std::mutex> g(reglages);
    rappel_attente = std::move(attente);
}

QString chemin_verrou(const QString& chemin_fichier)
{
    const qsizetype barre = chemin_fichier.lastIndexOf(QLatin1Char('/'));
    const QString dossier = chemin_fichier.left(barre + 1);
    return dossier + QLatin1Char('.') + chemin_fichier.mid(barre + 1).toUpper() + QStringLiteral(".lck");
}

bool est_nom_verrou(const QString& nom)
{
    return nom.startsWith(QLatin1Char('.'))
        && (nom.endsWith(QStringLiteral(".lck")) || nom.contains(QStringLiteral(".lck."))
            || nom.endsWith(QStringLiteral(".tmp")));
}

QString nom_temporaire(const QString& chemin_fichier)
{
    const qsizetype barre = chemin_fichier.lastIndexOf(QLatin1Char('/'));
    return chemin_fichier.left(barre + 1) + QLatin1Char('.') + chemin_fichier.mid(barre + 1) + QStringLiteral(".t")
        + QString::number(QRandomGenerator::system()->generate64(), 16) + QStringLiteral(".tmp");
}

Verrou::Verrou(const QString& chemin_fichier)
    : fichier(chemin_fichier)
    , chemin(chemin_verrou(chemin_fichier))
{
    // Who holds it, so that a lock of a stopped process of this computer is known as such,
    // and a number drawn for this taking alone, so that two takings never look the same.
    static const QByteArray espace = espace_processus();
    tete = marque + '\n' + QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QSysInfo::bootUniqueId() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n'
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0') + '\n'
        + espace + '\n';
}

Verrou::~Verrou()
{
    rendre();
}

bool Verrou::tenu() const
{
    return bail != nullptr;
}

bool Verrou::essayer()
{
    auto b = std::make_shared<Bail>();
    b->d = delais_verrou();
    b->chemin = encoder(chemin);
    b->tete = tete;
    const qint64 envoi = maintenant();
    // Exclusive create, which the server decides: the one test that holds across computers.
    const int fd = ::open(b->chemin.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        code_erreur = errno;
        texte_erreur = texte_erreur_systeme(code_erreur) + QStringLiteral(" : ") + chemin;
        return false;
    }
    b->fd = fd;
    // Who holds it goes in with the counter. On a full disk nothing can be written: the lock
    // holds without content (a waiter then judges it on time alone).
    const QByteArray contenu = b->contenu_numero(0);
    if (ecrire_tout(fd, contenu))
        b->contenu = contenu;
    b->dernier = envoi;
    b->progres = envoi;
    b->valable_jusqu_a = envoi + b->d.bail_ms() - b->marge();
    bail = b;
    Rafraichisseur::instance().ajouter(b);
    return true;
}

bool Verrou::perime(const QByteArray& contenu) const
{
    // Only a process of this very boot of this computer, seen from its own process namespace,
    // can be known to be gone: in another namespace its number means another process.
    const QList<QByteArray> lignes = contenu.split('\n');
    if (lignes.size() <= L_espace || lignes.at(L_marque) != marque
        || lignes.at(L_demarrage) != QSysInfo::bootUniqueId() || lignes.at(L_demarrage).isEmpty())
        return false;
    static const QByteArray espace = espace_processus();
    if (espace.isEmpty() || lignes.at(L_espace) != espace)
        return false;
    bool ok = false;
    const qint64 pid = lignes.at(L_pid).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

QString Verrou::texte_occupe(const QByteArray& vu, bool etranger) const
{
    std::lock_guard<std::mutex> g(reglages);
    if (etranger)
        return (texte_etranger.isEmpty() ? texte_erreur_systeme(EBUSY) : texte_etranger) + QStringLiteral(" : ")
            + QFile::decodeName(encoder(chemin));
    // Said truly: a lock of this very boot of this computer is another program's here.
    const QList<QByteArray> lignes = vu.split('\n');
    const bool ici = lignes.size() > L_demarrage && lignes.at(L_marque) == marque
        && !lignes.at(L_demarrage).isEmpty() && lignes.at(L_demarrage) == QSysInfo::bootUniqueId();
    const QString poste = lignes.size() > L_poste ? QString::fromUtf8(lignes.at(L_poste)) : QString();
    if (ici)
        return (texte_cet_ordinateur.isEmpty() ? texte_erreur_systeme(EBUSY) : texte_cet_ordinateur)
            + QStringLiteral(" : ") + chemin;
    QString texte = (texte_autre_ordinateur.isEmpty() ? texte_erreur_systeme(EBUSY) : texte_autre_ordinateur)
        + QStringLiteral(" : ") + chemin;
    if (!poste.isEmpty())
        texte += QStringLiteral(" (") + poste + QLatin1Char(')');
    return texte;
}

bool Verrou::prendre(QString* erreur)
{
    if (bail)
        return true;
    const DelaisVerrou d = delais_verrou();
    const QByteArray nom = encoder(chemin);
    const qint64 debut = maintenant();
    Entree vue;
    qint64 refus_depuis = -1;
    bool montree = false;
    qint64 dernier_rappel = 0;
    std::function<void(bool)> rappel;
    {
        std::lock_guard<std::mutex> g(reglages);
        rappel = rappel_attente;
    }
    const QByteArray attente = nom_attente(nom);
    bool signale = false;
    auto finir = [&](bool pris) {
        if (montree && rappel)
            rappel(false);
        // No longer waiting (another waiter says so again at its next try).
        if (signale)
            ::unlink(attente.constData());
        return pris;
    };
    bool revient = false;
    {
        std::lock_guard<std::mutex> g(observations_m);
        const auto rendu = rendus.constFind(nom);
        revient = rendu != rendus.cend() && debut - *rendu < retour_immediat_ms;
    }
    struct stat st_attente {};
    if (revient && !garde && ::lstat(attente.constData(), &st_attente) == 0)
        QThread::msleep(pause_courtoisie_ms);
    for (int essai = 0;; ++essai) {
        if (essayer()) {
            std::lock_guard<std::mutex> g(observations_m);
            observations.remove(nom);
            return finir(true);
        }
        const qint64 t = maintenant();
        // A network client may say "not permitted" where the server found the lock there.
        if (code_erreur == EEXIST || code_erreur == EPERM) {
            const Entree e = lire_entree(nom);
            // Gone when read (given back in between, or a client's cache still showing it):
            // tried again after the usual short wait, within the bounded wait.
            if (e.etat != Entree::Absente) {
                code_erreur = EEXIST;
                vue = e;
            }
        }
        if (code_erreur == EEXIST) {
            refus_depuis = -1;
            bool a_retirer = false;
            if (vue.etat == Entree::Verrou && perime(vue.contenu)) {
                retirer_perime(nom, vue.signature, false);
            } else {
                std::lock_guard<std::mutex> g(observations_m);
                Vu& o = observations[nom];
                if (o.signature != vue.signature) {
                    o.signature = vue.signature;
                    o.depuis = t;
                } else {
                    a_retirer = t - o.depuis > d.perime_ms();
                }
            }
            // Only a lock guards a file that others may still write: what is no lock of ours
            // was never the cover of a write, and needs no copy. Taken at the next try; the
            // bounded wait still holds when it could not be removed.
            if (a_retirer)
                retirer_perime(nom, vue.signature, vue.etat == Entree::Verrou);
        } else if (erreur_passagere(code_erreur) || code_erreur == EIO || code_erreur == EPERM) {
            // A share that answers badly for a moment.
            if (refus_depuis < 0)
                refus_depuis = t;
            if (t - refus_depuis > duree_erreur_passagere_ms) {
                if (erreur)
                    *erreur = texte_erreur;
                return finir(false);
            }
        } else {
            // Not a lock held by another: a folder that cannot be written, or gone.
            if (erreur)
                *erreur = texte_erreur;
            return finir(false);
        }
        if (t - debut > d.attente_ms) {
            if (erreur)
                *erreur = texte_occupe(vue.contenu, vue.etat == Entree::Etrangere);
            return finir(false);
        }
        if (!garde && code_erreur == EEXIST && t - debut >= attente_signalee_ms) {
            // Said again at each try: another waiter that got the lock removed it.
            const int fd = ::open(attente.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                signale = true;
            }
        }
        if (rappel && t - debut >= attente_montree_ms && t - dernier_rappel >= 100) {
            montree = true;
            dernier_rappel = t;
            rappel(true);
        }
        patienter(essai);
    }
}

void Verrou::retirer_perime(const QByteArray& nom, const QByteArray& vu, bool clore)
{
    // Every waiter sees a stale lock at about the same moment. Were each to set it aside, one
    // could set aside the fresh lock another has just made, and two would write. So a stale
    // lock is removed only under a lock of its own, by one waiter at a time, and only when it
    // still holds what was seen. That guard, held for a moment only, is itself removed once
    // stale by the same compare, without a guard of its own.
    if (garde) {
        retirer_si(nom, vu);
        return;
    }
    Verrou g_rupture(chemin);
    g_rupture.garde = true;
    if (!g_rupture.prendre())
        return;
    if (lire_entree(nom).signature != vu)
        return; // taken over by another waiter, or alive after all
    if (clore)
        clore_fichier(nom, vu, g_rupture);
    if (g_rupture.encore_a_moi())
        retirer_si(nom, vu);
}

void Verrou::clore_fichier(const QByteArray& nom, const QByteArray& vu, Verrou& garde_tenue) const
{
    // While the stale lock is still there nobody else writes the file, so a copy of it holds
    // everything. A holder that only seemed gone keeps its open file, which becomes the old
    // one: what it writes on waking up lands there. It finds its lease run out and starts again.
    const int fd = ouvrir_lecture(fichier);
    if (fd < 0)
        return; // no file yet: nothing to protect
    // Read to the end the server knows: a size the client cached would leave out the last lines.
    QByteArray octets;
    const bool lu = lire_jusqu_a_la_fin(fd, octets);
    const Identite identite = identite_descripteur(fd);
    ::close(fd);
    if (!lu)
        return;
    // Put in place only while the stale lock is still there and this waiter still guards it:
    // given back meanwhile and perhaps taken by a live holder, its file is left alone.
    remplacer_fichier(
        fichier, octets,
        [&] { return garde_tenue.encore_a_moi() && lire_entree(nom).signature == vu; }, identite);
}

bool Verrou::encore_a_moi()
{
    if (!bail)
        return false;
    bail->progres = maintenant();
    return bail->valable();
}

bool Verrou::toujours_en_place()
{
    if (!bail)
        return false;
    bail->progres = maintenant();
    std::lock_guard<std::mutex> g(bail->io);
    const QByteArray attendu = bail->contenu_actuel();
    const std::optional<QByteArray> lu = lire_verrou(bail->chemin);
    return !attendu.isEmpty() && lu && *lu == attendu;
}

void Verrou::rendre()
{
    if (!bail)
        return;
    const std::shared_ptr<Bail> b = std::move(bail);
    bail.reset();
    Rafraichisseur::instance().retirer(b);
    std::lock_guard<std::mutex> g(b->io);
    // Closed before it is removed: a network client keeps a file that is removed while open under
    // another name until it is closed, a round trip more. Nothing is written to it any more.
    ::close(b->fd);
    b->fd = -1;
    const QByteArray contenu = b->contenu_actuel();
    if (!garde) {
        std::lock_guard<std::mutex> go(observations_m);
        rendus.insert(b->chemin, maintenant());
    }
    if (!contenu.isEmpty()) {
        // Removed only if it still holds what we wrote, whether or not the lease still runs: a
        // holder stalled after its last look must not remove the lock of the one after it. One
        // whose lease ran out first looks, so as not to set another's lock aside for a moment.
        if (b->valable() || lire_verrou(b->chemin) == std::optional<QByteArray>(contenu))
            retirer_si(b->chemin, contenu);
    } else if (b->valable()) {
        ::unlink(b->chemin.constData()); // nothing could be written in it (a full disk)
    }
}

bool forcer_sur_disque(QFileDevice& f)
{
    return forcer_descripteur(f.handle());
}

qint64 taille_actuelle(QFileDevice& f)
{
    return taille_descripteur(f.handle());
}

bool erreur_passagere(int code)
{
    return code == ENOENT || code == EEXIST || code == EBUSY || code == EAGAIN || code == EINTR
        || code == ESTALE;
}

int derniere_erreur_systeme()
{
    return errno;
}

QString texte_erreur_systeme(int code)
{
    return qt_error_string(code);
}

void patienter(int essai)
{
    // Short waits: a lock is held for a few milliseconds, and a computer that waits longer
    // than that between tries lets the others take it again and again before it.
    const int base = std::min(1 + essai, 8);
    QThread::msleep(ulong(base + int(QRandomGenerator::global()->bounded(base + 1))));
}

} // namespace fichiers
