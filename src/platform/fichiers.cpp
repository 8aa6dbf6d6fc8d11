#include "fichiers.h"

#include "verrou.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThreadPool>
#include <QTemporaryDir>
#include <algorithm>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fichiers {

QString joindre(const QString& dossier, const QString& nom)
{
    if (dossier.isEmpty() || dossier.endsWith(QLatin1Char('/')))
        return dossier + nom;
    return dossier + QLatin1Char('/') + nom;
}

namespace {

    QString dossier_lu(const QString& dossier)
    {
        return dossier.isEmpty() ? QStringLiteral(".") : dossier;
    }

    // Of two spellings of one name, the one kept: the lower in code order, whatever order
    // the system lists them in.
    void retenir(QString& retenu, const QString& nom)
    {
        if (retenu.isNull() || nom < retenu)
            retenu = nom;
    }

    QStringList filtrer(const QStringList& noms, const QString& motif, bool trier)
    {
        const QRegularExpression filtre(QRegularExpression::wildcardToRegularExpression(motif),
            QRegularExpression::CaseInsensitiveOption);
        QStringList retenus;
        for (const QString& n : noms)
            // A lock file of a shared folder is never one of the files listed.
            if (filtre.match(n).hasMatch() && !est_nom_verrou(n))
                retenus.append(n);
        if (trier)
            std::sort(retenus.begin(), retenus.end(), [](const QString& a, const QString& b) {
                const int c = a.compare(b, Qt::CaseInsensitive);
                return c != 0 ? c < 0 : a < b;
            });
        return retenus;
    }

} // namespace

namespace {

    // One pass over the folder, unsorted: sorting a large folder cost more than reading it.
    QString autre_graphie(const QString& dossier, const QString& nom)
    {
        QString trouve;
        QDirIterator it(
            dossier_lu(dossier), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QString n = it.fileName();
            if (n.compare(nom, Qt::CaseInsensitive) == 0)
                retenir(trouve, n);
        }
        return trouve;
    }

} // namespace

QString chercher(const QString& dossier, const QString& nom)
{
    const QString exact = joindre(dossier, nom);
    if (nom.isEmpty() || QFileInfo::exists(exact))
        return exact;
    const QString trouve = autre_graphie(dossier, nom);
    return trouve.isNull() ? exact : joindre(dossier, trouve);
}

QString chercher_autre_graphie(const QString& chemin)
{
    const qsizetype barre = chemin.lastIndexOf(QLatin1Char('/'));
    const QString dossier = chemin.left(barre + 1);
    const QString trouve = autre_graphie(dossier, chemin.mid(barre + 1));
    return trouve.isNull() ? QString() : joindre(dossier, trouve);
}

Instantane::Instantane(const QString& dossier)
    : chemin(dossier)
{
    QDirIterator it(
        dossier_lu(dossier), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString n = it.fileName();
        retenir(par_nom[n.toCaseFolded()], n);
        exacts.insert(n);
        if (it.fileInfo().isFile()) {
            fichiers_simples.append(n);
            simples.insert(n);
        }
    }
}

bool Instantane::contient(const QString& nom) const
{
    return par_nom.contains(nom.toCaseFolded());
}

bool Instantane::est_fichier(const QString& nom) const
{
    const QString trouve = chercher(nom);
    return simples.contains(trouve.mid(trouve.lastIndexOf(QLatin1Char('/')) + 1));
}

QString Instantane::chercher(const QString& nom) const
{
    if (nom.isEmpty())
        return joindre(chemin, nom);
    const auto trouve = par_nom.constFind(nom.toCaseFolded());
    if (trouve == par_nom.constEnd())
        return joindre(chemin, nom);
    // The exact spelling when the folder has it, as a direct lookup would find it.
    if (*trouve != nom && exacts.contains(nom))
        return joindre(chemin, nom);
    return joindre(chemin, *trouve);
}

QStringList Instantane::lister(const QString& motif, bool trier) const
{
    return filtrer(fichiers_simples, motif, trier);
}

QString chercher_chemin(const QString& chemin)
{
    const int barre = int(chemin.lastIndexOf(QLatin1Char('/')));
    if (barre < 0)
        return chercher(QString(), chemin);
    return chercher(chemin.left(barre + 1), chemin.mid(barre + 1));
}

QStringList lister(const QString& dossier, const QString& motif, bool trier)
{
    const QDir d(dossier);
    if (!d.exists())
        return {};
    // Sorted below, if at all: letting QDir sort as well would pay for it twice on a large folder.
    return filtrer(d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted), motif, trier);
}

namespace {

    int ouvrir_lecture(const QString& chemin, int* code_systeme)
    {
        const QByteArray nom = QFile::encodeName(chemin);
        int fd;
        do
            // Not waiting for a writer when the name is a FIFO; a plain file reads as usual.
            fd = ::open(nom.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        while (fd < 0 && errno == EINTR);
        if (fd < 0 && code_systeme)
            *code_systeme = errno;
        return fd;
    }

} // namespace

std::optional<QByteArray> lire_debut(const QString& chemin, qsizetype taille_max, int* code_systeme)
{
    const int fd = ouvrir_lecture(chemin, code_systeme);
    if (fd < 0)
        return std::nullopt;
    QByteArray octets(taille_max, Qt::Uninitialized);
    qsizetype lus = 0;
    bool echec = false;
    while (lus < taille_max) {
        const ssize_t n = ::read(fd, octets.data() + lus, std::size_t(taille_max - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            echec = n < 0;
            break;
        }
        const char* debut = octets.constData() + lus;
        lus += n;
        if (std::memchr(debut, '\n', std::size_t(n)) || std::memchr(debut, '\r', std::size_t(n)))
            break;
    }
    if (echec && code_systeme)
        *code_systeme = errno;
    ::close(fd);
    if (echec)
        return std::nullopt;
    octets.truncate(lus);
    return octets;
}

bool ouvrable(const QString& chemin, int* code_systeme)
{
    const int fd = ouvrir_lecture(chemin, code_systeme);
    if (fd < 0)
        return false;
    struct stat etat { };
    const bool simple = ::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode);
    ::close(fd);
    return simple;
}

std::optional<QByteArray> lire_tout(const QString& chemin, int* code_systeme)
{
    const int fd = ouvrir_lecture(chemin, code_systeme);
    if (fd < 0)
        return std::nullopt;
    struct stat etat { };
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        if (code_systeme)
            *code_systeme = S_ISDIR(etat.st_mode) ? EISDIR : errno;
        ::close(fd);
        return std::nullopt;
    }
    // Room for one byte more than the size known: a file that grew meanwhile is read on to
    // its end; the usual file takes one read and the read that finds the end.
    QByteArray octets(qsizetype(etat.st_size) + 1, Qt::Uninitialized);
    qsizetype lus = 0;
    for (;;) {
        if (lus == octets.size())
            octets.resize(octets.size() * 2);
        const ssize_t n = ::read(fd, octets.data() + lus, std::size_t(octets.size() - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (code_systeme)
                *code_systeme = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        lus += n;
    }
    ::close(fd);
    octets.truncate(lus);
    return octets;
}

void en_parallele(const QList<std::function<void()>>& taches)
{
    if (taches.isEmpty())
        return;
    // Threads that wait on the network, not on the processor: more of them than processors.
    static QThreadPool* const reserve = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(8);
        p->setExpiryTimeout(5000);
        return p;
    }();
    // A task no thread is free for runs here: never queued behind tasks that wait themselves.
    QSemaphore finies;
    int lancees = 0;
    for (qsizetype i = 1; i < taches.size(); ++i) {
        if (reserve->tryStart([&taches, &finies, i] {
                taches.at(i)();
                finies.release();
            }))
            ++lancees;
        else
            taches.at(i)();
    }
    taches.first()();
    finies.acquire(lancees);
}

QString dossier_temporaire()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

namespace {

    // A folder that only this account can enter, and that is not a link planted by another one.
    bool dossier_a_soi(const QString& chemin)
    {
        struct stat etat { };
        if (::lstat(QFile::encodeName(chemin).constData(), &etat) != 0)
            return false;
        return S_ISDIR(etat.st_mode) && etat.st_uid == ::geteuid() && (etat.st_mode & 0077) == 0;
    }

QString nom_dossier_prive()
{
    // One name per account, so that printing again replaces the earlier document.
    return dossier_temporaire() + QStringLiteral("zumi-") + QString::number(::geteuid());
}

} // namespace

QString dossier_prive()
{
    const QString temporaire = dossier_temporaire();
    const QString chemin = nom_dossier_prive();
    ::mkdir(QFile::encodeName(chemin).constData(), 0700);
    if (dossier_a_soi(chemin))
        return chemin + QLatin1Char('/');
    // That name is taken by something else: a folder with an unguessable name, kept for the run.
    static QString secours;
    if (secours.startsWith(temporaire) && dossier_a_soi(secours))
        return secours + QLatin1Char('/');
    QTemporaryDir nouveau(temporaire + QStringLiteral("zumi-XXXXXX"));
    if (!nouveau.isValid() || !dossier_a_soi(nouveau.path()))
        return QString();
    nouveau.setAutoRemove(false);
    secours = nouveau.path();
    return secours + QLatin1Char('/');
}

void retirer_copies(std::chrono::seconds age)
{
    const QString dossier = nom_dossier_prive();
    if (!dossier_a_soi(dossier))
        return;
    const std::time_t limite = std::time(nullptr) - age.count();
    // Hidden files are the word processor's own (its lock while a copy is open).
    const QStringList noms = QDir(dossier).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& nom : noms) {
        const QByteArray chemin = QFile::encodeName(joindre(dossier, nom));
        struct stat etat { };
        if (::lstat(chemin.constData(), &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_mtime <= limite)
            ::unlink(chemin.constData());
    }
}

namespace {

    struct Reglage {
        QString racine; // cleaned, without a final '/'
        Droits droits = Droits::Systeme;
        gid_t groupe = gid_t(-1);
    };
    Reglage reglage;

    bool sous_racine(const QString& chemin)
    {
        if (reglage.droits == Droits::Systeme || reglage.racine.isEmpty())
            return false;
        const QString propre = QDir::cleanPath(chemin);
        return propre == reglage.racine || reglage.racine == QStringLiteral("/")
            || propre.startsWith(reglage.racine + QLatin1Char('/'));
    }

    // The mode an entry of the class folder should have, from its owner's rights.
    mode_t mode_voulu(const struct stat& etat)
    {
        const mode_t proprietaire = etat.st_mode & S_IRWXU;
        if (reglage.droits == Droits::Prive)
            return proprietaire;
        mode_t m = proprietaire | (proprietaire >> 3);
        if (S_ISDIR(etat.st_mode))
            m |= S_ISGID; // what is made inside keeps the class's group
        return m;
    }

    bool appliquer(const QByteArray& nom)
    {
        struct stat etat { };
        if (::lstat(nom.constData(), &etat) != 0 || S_ISLNK(etat.st_mode) || etat.st_uid != ::geteuid())
            return false;
        if (!S_ISDIR(etat.st_mode) && !S_ISREG(etat.st_mode))
            return false;
        bool change = false;
        // The group first: the set-group-id bit only holds for a group the owner belongs to.
        if (reglage.droits == Droits::Groupe && reglage.groupe != gid_t(-1) && etat.st_gid != reglage.groupe
            && ::lchown(nom.constData(), uid_t(-1), reglage.groupe) == 0)
            change = true;
        const mode_t voulu = mode_voulu(etat);
        if ((etat.st_mode & 07777) != voulu && ::chmod(nom.constData(), voulu) == 0)
            change = true;
        return change;
    }

} // namespace

void regler_droits(const QString& racine, Droits droits)
{
    static const mode_t umask_d_origine = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    reglage = Reglage();
    reglage.racine = QDir::cleanPath(racine);
    reglage.droits = droits;
    struct stat etat { };
    if (droits == Droits::Groupe && ::stat(QFile::encodeName(reglage.racine).constData(), &etat) == 0)
        reglage.groupe = etat.st_gid;
    switch (droits) {
    case Droits::Systeme:
        ::umask(umask_d_origine);
        break;
    case Droits::Groupe:
        ::umask(007);
        break;
    case Droits::Prive:
        ::umask(077);
        break;
    }
}

Droits droits_reglees()
{
    return reglage.droits;
}

Droits droits_du_dossier(const QString& dossier)
{
    struct stat etat { };
    if (::stat(QFile::encodeName(dossier).constData(), &etat) == 0 && (etat.st_mode & S_IWGRP))
        return Droits::Groupe;
    return Droits::Prive;
}

void appliquer_droits(const QString& chemin)
{
    if (sous_racine(chemin))
        appliquer(QFile::encodeName(chemin));
}

int harmoniser_droits(const QString& racine, const QStringList& noms)
{
    if (!sous_racine(racine))
        return 0;
    // Only what the program makes: the named entries and what lies directly in those that are
    // folders. The class folder itself and anything else in it (a home folder named as class
    // folder, say) keep the rights they were given. The entries are walked at once: on a share
    // each listing waits for the server.
    QList<int> changes(noms.size());
    QList<std::function<void()>> taches;
    for (qsizetype i = 0; i < noms.size(); ++i)
        taches << [&, i] {
            const QString chemin = chercher(racine, noms.at(i));
            if (appliquer(QFile::encodeName(chemin)))
                ++changes[i];
            QDirIterator it(chemin, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            while (it.hasNext())
                if (appliquer(QFile::encodeName(it.next())))
                    ++changes[i];
        };
    en_parallele(taches);
    int total = 0;
    for (int n : std::as_const(changes))
        total += n;
    return total;
}

bool creer_dossier(const QString& chemin)
{
    const QByteArray nom = QFile::encodeName(chemin);
    // Made closed, then opened to the group by appliquer_droits once its group is right.
    if (::mkdir(nom.constData(), sous_racine(chemin) ? 0700 : 0777) != 0) {
        if (errno != EEXIST)
            return false;
        struct stat etat { };
        return ::stat(nom.constData(), &etat) == 0 && S_ISDIR(etat.st_mode);
    }
    appliquer_droits(chemin);
    return true;
}

CauseEchec cause_echec(const QString& chemin, int code)
{
    switch (code) {
    case EACCES:
    case EPERM:
        return CauseEchec::Droits;
    case ENOSPC:
    case EDQUOT:
        return CauseEchec::DisquePlein;
    case EROFS:
        return CauseEchec::LectureSeule;
    default:
        break;
    }
    // The error was lost on the way (a check made by the toolkit, a write cut short): ask the
    // file and its folder.
    const QString dossier = QFileInfo(chemin).absolutePath();
    const QByteArray nom_dossier = QFile::encodeName(dossier);
    struct statvfs disque { };
    const bool disque_lu = ::statvfs(nom_dossier.constData(), &disque) == 0;
    if (disque_lu && (disque.f_flag & ST_RDONLY))
        return CauseEchec::LectureSeule;
    if (::faccessat(AT_FDCWD, nom_dossier.constData(), W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES)
        return CauseEchec::Droits;
    const QByteArray nom = QFile::encodeName(chemin);
    if (::faccessat(AT_FDCWD, nom.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return CauseEchec::Droits;
    if (disque_lu && (::geteuid() == 0 ? disque.f_bfree : disque.f_bavail) == 0)
        return CauseEchec::DisquePlein;
    return CauseEchec::Autre;
}

} // namespace fichiers
