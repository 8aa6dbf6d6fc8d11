#include "verrou.h"
#include "ajout.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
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
    std::function<void(bool)> rappel_attente;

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

    // The lock's content as the server has it; nothing when it cannot be read (errno tells).
    // Locks have a fixed length, so a size the client cached never cuts one short.
    std::optional<QByteArray> lire_verrou(const QByteArray& chemin)
    {
        const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::nullopt;
        QByteArray octets(512, Qt::Uninitialized);
        ssize_t lu;
        do
            lu = ::read(fd, octets.data(), size_t(octets.size()));
        while (lu < 0 && errno == EINTR);
        const int code = errno;
        ::close(fd);
        if (lu < 0) {
            errno = code;
            return std::nullopt;
        }
        octets.truncate(lu);
        return octets;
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

    // Removes the lock under `chemin` only if it holds `attendu`, in one step that no other
    // process can slip into: it is set aside under a name of our own, then read there; a lock
    // that turns out to be another's (made or changed in between) is put back.
    void retirer_si(const QByteArray& chemin, const QByteArray& attendu)
    {
        const QByteArray de_cote = nom_de_cote(chemin);
        if (std::rename(chemin.constData(), de_cote.constData()) != 0)
            return;
        const std::optional<QByteArray> contenu = lire_verrou(de_cote);
        if (contenu && *contenu == attendu)
            ::unlink(de_cote.constData());
        else
            remettre(de_cote, chemin);
    }

} // namespace

// What a taken lock shares with the thread that keeps it fresh.
struct Bail {
    std::mutex m;
    QByteArray chemin;
    QByteArray tete;
    int fd = -1;
    quint64 compteur = 0;
    QByteArray contenu; // what our lock holds now; empty when nothing could be written
    qint64 valable_jusqu_a = 0; // nobody can have taken it before this time
    qint64 dernier = 0; // time of the last change
    bool perdu = false;
    DelaisVerrou d;

    // A step sent just before the lease runs out must still reach the server in time.
    qint64 marge() const { return qint64(d.periode_ms); }
    QByteArray contenu_numero(quint64 n) const
    {
        return tete + QByteArray::number(n, 16).rightJustified(chiffres_compteur, '0') + '\n';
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
    // Changes the counter. The lease then runs from the moment the change was sent, provided
    // it arrived while the last one still ran. Called with m held.
    void rafraichir()
    {
        const qint64 envoi = maintenant();
        if (!valable())
            return;
        const QByteArray nouveau = contenu_numero(compteur + 1);
        if (!ecrire_tout(fd, nouveau) || !synchroniser(fd) || !valable())
            return;
        ++compteur;
        contenu = nouveau;
        dernier = envoi;
        valable_jusqu_a = envoi + d.perime_ms() - marge();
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
                    std::lock_guard<std::mutex> gb(b->m);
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

void regler_textes_verrou(const QString& cet_ordinateur, const QString& autre_ordinateur)
{
    std::lock_guard<std::mutex> g(reglages);
    texte_cet_ordinateur = cet_ordinateur;
    texte_autre_ordinateur = autre_ordinateur;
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
        && (nom.endsWith(QStringLiteral(".lck")) || nom.contains(QStringLiteral(".lck.")));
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
    const int fd = ::open(b->chemin.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    b->valable_jusqu_a = envoi + b->d.perime_ms() - b->marge();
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

QString Verrou::texte_occupe(const std::optional<QByteArray>& contenu) const
{
    // Said truly: a lock of this very boot of this computer is another program's here.
    const QList<QByteArray> lignes = contenu ? contenu->split('\n') : QList<QByteArray>();
    const bool ici = lignes.size() > L_demarrage && lignes.at(L_marque) == marque
        && !lignes.at(L_demarrage).isEmpty() && lignes.at(L_demarrage) == QSysInfo::bootUniqueId();
    const QString poste = lignes.size() > L_poste ? QString::fromUtf8(lignes.at(L_poste)) : QString();
    std::lock_guard<std::mutex> g(reglages);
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
    qint64 inchange_depuis = 0;
    std::optional<QByteArray> vu;
    qint64 refus_depuis = -1;
    bool montree = false;
    qint64 dernier_rappel = 0;
    std::function<void(bool)> rappel;
    {
        std::lock_guard<std::mutex> g(reglages);
        rappel = rappel_attente;
    }
    auto finir = [&](bool pris) {
        if (montree && rappel)
            rappel(false);
        return pris;
    };
    for (int essai = 0;; ++essai) {
        if (essayer())
            return finir(true);
        const qint64 t = maintenant();
        // A network client may say "not permitted" where the server found the lock there.
        std::optional<QByteArray> contenu;
        if (code_erreur == EEXIST || code_erreur == EPERM) {
            contenu = lire_verrou(nom);
            // Gone when read (given back in between, or a client's cache still showing it):
            // tried again after the usual short wait, within the bounded wait.
            if (contenu)
                code_erreur = EEXIST;
        }
        if (code_erreur == EEXIST) {
            refus_depuis = -1;
            if (contenu) {
                if (perime(*contenu)) {
                    retirer_perime(nom, *contenu, false);
                    continue;
                }
                if (!vu || *contenu != *vu) {
                    vu = contenu;
                    inchange_depuis = t;
                } else if (t - inchange_depuis > d.perime_ms()) {
                    retirer_perime(nom, *vu, true);
                    vu.reset();
                    continue;
                }
            }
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
                *erreur = texte_occupe(vu);
            return finir(false);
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
    // still holds what was seen. That guard, held for a moment only, is itself removed plainly
    // once stale.
    if (garde) {
        retirer_si(nom, vu);
        return;
    }
    Verrou g_rupture(chemin);
    g_rupture.garde = true;
    if (!g_rupture.prendre())
        return;
    const std::optional<QByteArray> encore = lire_verrou(nom);
    if (!encore || *encore != vu)
        return; // taken over by another waiter, or alive after all
    if (clore)
        clore_fichier(nom, vu);
    if (g_rupture.encore_a_moi())
        retirer_si(nom, vu);
}

void Verrou::clore_fichier(const QByteArray& nom, const QByteArray& vu) const
{
    // While the stale lock is still there nobody else writes the file, so a copy of it holds
    // everything. A holder that only seemed gone keeps its open file, which becomes the old
    // one: what it writes on waking up lands there. It finds its lease run out and starts again.
    QFile ancien(fichier);
    if (!ancien.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return; // no file yet: nothing to protect
    taille_actuelle(ancien);
    QByteArray octets;
    char tampon[65536];
    qint64 lu;
    while ((lu = ancien.read(tampon, sizeof tampon)) > 0)
        octets.append(tampon, lu);
    if (lu < 0)
        return;
    QSaveFile copie(fichier);
    if (!copie.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || copie.write(octets) != octets.size()
        || !forcer_sur_disque(copie)) {
        copie.cancelWriting();
        return;
    }
    // Given back meanwhile and perhaps taken by a live holder: its file is left alone.
    const std::optional<QByteArray> encore = lire_verrou(nom);
    if (!encore || *encore != vu) {
        copie.cancelWriting();
        return;
    }
    copie.commit();
}

bool Verrou::encore_a_moi()
{
    if (!bail)
        return false;
    std::lock_guard<std::mutex> g(bail->m);
    return bail->valable();
}

void Verrou::rendre()
{
    if (!bail)
        return;
    const std::shared_ptr<Bail> b = std::move(bail);
    bail.reset();
    Rafraichisseur::instance().retirer(b);
    std::lock_guard<std::mutex> g(b->m);
    // Closed before it is removed: a network client keeps a file that is removed while open under
    // another name until it is closed, a round trip more. Nothing is written to it any more.
    ::close(b->fd);
    b->fd = -1;
    if (b->valable()) {
        ::unlink(b->chemin.constData()); // nobody can have taken it: ours
    } else if (!b->contenu.isEmpty() && !garde) {
        // Perhaps taken over while this process was stopped: removed only if still ours, by
        // the same guarded step as a stale lock.
        Verrou g_rupture(chemin);
        g_rupture.garde = true;
        if (g_rupture.prendre()) {
            const std::optional<QByteArray> lu = lire_verrou(b->chemin);
            if (lu && *lu == b->contenu && g_rupture.encore_a_moi())
                retirer_si(b->chemin, b->contenu);
        }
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
