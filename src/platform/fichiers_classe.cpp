// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The class folder's rights, and opening inside it without following what another account of
// the class put there.
#include "fichiers.h"

#include "ajout.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fichiers {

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

    // Strictly inside the class folder: where another account's entries may be.
    bool dedans(const QString& propre)
    {
        return propre != reglage.racine && sous_racine(propre);
    }

    std::mutex garde_refus;
    QStringList refus;
    QSet<QString> refus_vus;

    void noter_refus(const QString& chemin)
    {
        std::lock_guard<std::mutex> g(garde_refus);
        if (!refus_vus.contains(chemin)) {
            refus_vus.insert(chemin);
            refus << chemin;
        }
    }

    int ouvrir_a(int dossier, const QByteArray& nom, int drapeaux, unsigned mode)
    {
        int fd;
        do
            fd = ::openat(dossier, nom.constData(), drapeaux | O_CLOEXEC, mode_t(mode));
        while (fd < 0 && errno == EINTR);
        return fd;
    }

    // The folder holding `propre` (a cleaned path inside the class folder), every level below the
    // class folder opened without following a link; `nom` gets the last component.
    int ouvrir_parent(const QString& propre, QByteArray& nom)
    {
        const qsizetype barre = propre.lastIndexOf(QLatin1Char('/'));
        nom = QFile::encodeName(propre.mid(barre + 1));
        // O_PATH: a lookup, without opening the folder itself (on a share an open is a round trip).
        int fd = ouvrir_a(AT_FDCWD, QFile::encodeName(reglage.racine), O_PATH | O_DIRECTORY, 0);
        if (fd < 0)
            return -1;
        const QString reste = propre.left(barre).mid(reglage.racine == QStringLiteral("/") ? 0 : reglage.racine.size());
        for (const QString& niveau : reste.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            const int suivant = ouvrir_a(fd, QFile::encodeName(niveau), O_PATH | O_DIRECTORY | O_NOFOLLOW, 0);
            const int code = errno;
            ::close(fd);
            if (suivant < 0) {
                // A link where a folder belongs.
                errno = code == ENOTDIR ? ELOOP : code;
                return -1;
            }
            fd = suivant;
        }
        return fd;
    }

    // The folder of any path, and its last component: the walk above inside the class folder.
    int ouvrir_dossier_de(const QString& chemin, QByteArray& nom, bool* interieur = nullptr)
    {
        const QString propre = QDir::cleanPath(chemin);
        const bool d = dedans(propre);
        if (interieur)
            *interieur = d;
        if (d) {
            const int fd = ouvrir_parent(propre, nom);
            if (fd < 0 && errno == ELOOP)
                noter_refus(propre);
            return fd;
        }
        const qsizetype barre = propre.lastIndexOf(QLatin1Char('/'));
        nom = QFile::encodeName(propre.mid(barre + 1));
        const QString dossier = barre < 0 ? QStringLiteral(".") : barre == 0 ? QStringLiteral("/") : propre.left(barre);
        return ouvrir_a(AT_FDCWD, QFile::encodeName(dossier), O_PATH | O_DIRECTORY, 0);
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

    // The class's rights on an open file or folder of this account.
    bool appliquer_descripteur(int fd)
    {
        struct stat etat { };
        if (::fstat(fd, &etat) != 0 || etat.st_uid != ::geteuid() || !(S_ISDIR(etat.st_mode) || S_ISREG(etat.st_mode)))
            return false;
        bool change = false;
        // The group first: the set-group-id bit only holds for a group the owner belongs to.
        if (reglage.droits == Droits::Groupe && reglage.groupe != gid_t(-1) && etat.st_gid != reglage.groupe
            && ::fchown(fd, uid_t(-1), reglage.groupe) == 0)
            change = true;
        const mode_t voulu = mode_voulu(etat);
        if ((etat.st_mode & 07777) != voulu && ::fchmod(fd, voulu) == 0)
            change = true;
        return change;
    }

    // The same on an entry of an open folder, never through a link: a link is left alone, and
    // one swapped in after the look is refused by the system itself.
    bool appliquer_entree(int dossier, const QByteArray& nom)
    {
        struct stat etat { };
        if (::fstatat(dossier, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0 || etat.st_uid != ::geteuid()
            || !(S_ISDIR(etat.st_mode) || S_ISREG(etat.st_mode)))
            return false;
        bool change = false;
        if (reglage.droits == Droits::Groupe && reglage.groupe != gid_t(-1) && etat.st_gid != reglage.groupe
            && ::fchownat(dossier, nom.constData(), uid_t(-1), reglage.groupe, AT_SYMLINK_NOFOLLOW) == 0)
            change = true;
        const mode_t voulu = mode_voulu(etat);
        if ((etat.st_mode & 07777) != voulu && ::fchmodat(dossier, nom.constData(), voulu, AT_SYMLINK_NOFOLLOW) == 0)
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
    const QString propre = QDir::cleanPath(chemin);
    if (!dedans(propre))
        return;
    QByteArray nom;
    const int dossier = ouvrir_parent(propre, nom);
    if (dossier < 0)
        return;
    appliquer_entree(dossier, nom);
    ::close(dossier);
}

int harmoniser_droits(const QString& racine, const QStringList& noms)
{
    if (!sous_racine(racine))
        return 0;
    // Only what the program makes: the named entries and what lies directly in those that are
    // folders. The class folder itself and anything else in it (a home folder named as class
    // folder, say) keep the rights they were given. No link is followed: one put in place of
    // a folder would lead the walk into another account's files. The entries are walked at
    // once: on a share each listing waits for the server.
    QList<int> changes(noms.size());
    QList<std::function<void()>> taches;
    for (qsizetype i = 0; i < noms.size(); ++i)
        taches << [&, i] {
            const QString propre = QDir::cleanPath(chercher(racine, noms.at(i)));
            if (!dedans(propre))
                return;
            QByteArray nom;
            const int parent = ouvrir_parent(propre, nom);
            if (parent < 0)
                return;
            if (appliquer_entree(parent, nom))
                ++changes[i];
            const int fd = ouvrir_a(parent, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK, 0);
            ::close(parent);
            if (fd < 0)
                return;
            DIR* d = ::fdopendir(fd);
            if (!d) {
                ::close(fd);
                return;
            }
            while (const dirent* e = ::readdir(d)) {
                const QByteArray n(e->d_name);
                if (n != "." && n != ".." && appliquer_entree(fd, n))
                    ++changes[i];
            }
            ::closedir(d);
        };
    en_parallele(taches);
    int total = 0;
    for (int n : std::as_const(changes))
        total += n;
    return total;
}

bool creer_dossier(const QString& chemin)
{
    QByteArray nom;
    bool interieur = false;
    const int parent = ouvrir_dossier_de(chemin, nom, &interieur);
    if (parent < 0)
        return false;
    // Made closed, then opened to the group once its group is right.
    bool ok = ::mkdirat(parent, nom.constData(), interieur ? 0700 : 0777) == 0;
    if (ok) {
        if (interieur)
            appliquer_entree(parent, nom);
    } else if (errno == EEXIST) {
        // Made by another computer or program at the same moment: a real folder counts.
        struct stat etat { };
        ok = ::fstatat(parent, nom.constData(), &etat, interieur ? AT_SYMLINK_NOFOLLOW : 0) == 0
            && S_ISDIR(etat.st_mode);
    }
    ::close(parent);
    return ok;
}

int ouvrir(const QString& chemin, int drapeaux, unsigned mode)
{
    const QString propre = QDir::cleanPath(chemin);
    const bool interieur = dedans(propre);
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is refused below.
    int fd;
    int code;
    if (interieur) {
        QByteArray nom;
        const int dossier = ouvrir_dossier_de(propre, nom);
        if (dossier < 0)
            return -1;
        fd = ouvrir_a(dossier, nom, drapeaux | O_NONBLOCK | O_NOFOLLOW, mode);
        code = errno;
        ::close(dossier);
    } else {
        fd = ouvrir_a(AT_FDCWD, QFile::encodeName(chemin), drapeaux | O_NONBLOCK, mode);
        code = errno;
    }
    if (fd < 0) {
        // ELOOP: a link; ENXIO: a FIFO opened for writing that nobody reads.
        if (interieur && (code == ELOOP || code == ENXIO))
            noter_refus(propre);
        errno = code;
        return -1;
    }
    struct stat etat { };
    code = 0;
    if (::fstat(fd, &etat) != 0)
        code = errno;
    else if (S_ISDIR(etat.st_mode))
        code = EISDIR;
    else if (!S_ISREG(etat.st_mode))
        code = ENXIO;
    else if (interieur && (drapeaux & O_ACCMODE) != O_RDONLY) {
        // Changed in place: a file that has another name outside would change there too.
        if (etat.st_nlink > 1)
            code = EMLINK;
        else if (reglage.droits == Droits::Groupe && reglage.groupe != gid_t(-1) && etat.st_gid != reglage.groupe
            && etat.st_uid != ::geteuid())
            code = EPERM;
    }
    if (code != 0) {
        ::close(fd);
        if (interieur && (code == ENXIO || code == EMLINK))
            noter_refus(propre);
        errno = code;
        return -1;
    }
    const int etat_fd = ::fcntl(fd, F_GETFL);
    if (etat_fd >= 0)
        ::fcntl(fd, F_SETFL, etat_fd & ~O_NONBLOCK);
    return fd;
}

bool ouvrir(QFile& f, QIODevice::OpenMode mode)
{
    int drapeaux = O_RDONLY;
    if (mode & QIODevice::WriteOnly) {
        drapeaux = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
        if (!(mode & QIODevice::ExistingOnly))
            drapeaux |= O_CREAT;
        if (mode & QIODevice::NewOnly)
            drapeaux |= O_EXCL;
        if (mode & QIODevice::Append)
            drapeaux |= O_APPEND;
        else if ((mode & QIODevice::Truncate) || !(mode & QIODevice::ReadOnly))
            drapeaux |= O_TRUNC;
    }
    const int fd = ouvrir(f.fileName(), drapeaux);
    if (fd < 0)
        return false;
    if (!f.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool supprimer(const QString& chemin)
{
    QByteArray nom;
    const int dossier = ouvrir_dossier_de(chemin, nom);
    if (dossier < 0)
        return false;
    const bool ok = ::unlinkat(dossier, nom.constData(), 0) == 0;
    const int code = errno;
    ::close(dossier);
    errno = code;
    return ok;
}

bool couper_fichier(const QString& chemin, qint64 taille)
{
    const int fd = ouvrir(chemin, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, off_t(taille)) == 0;
    ::close(fd);
    return ok;
}

NouvelleVersion::~NouvelleVersion()
{
    abandonner();
}

bool NouvelleVersion::ouvrir(const QString& cible)
{
    abandonner();
    bool interieur = false;
    dossier = ouvrir_dossier_de(cible, nom, &interieur);
    if (dossier < 0) {
        erreur = errno;
        return false;
    }
    // The old file is looked at, not followed: its mode is kept, and one this account may not
    // change is not replaced (a read-only file stays as it is).
    struct stat ancien { };
    const bool garder = ::fstatat(dossier, nom.constData(), &ancien, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(ancien.st_mode);
    if (garder && ::faccessat(dossier, nom.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        erreur = EACCES;
        abandonner();
        return false;
    }
    for (int essai = 0; essai < 8; ++essai) {
        // Hidden, and named as the lock's copies are: a file stopped half-written is in no list.
        provisoire = "." + nom + ".t" + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + ".tmp";
        fd = ouvrir_a(dossier, provisoire, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    if (fd < 0) {
        erreur = errno;
        provisoire.clear();
        abandonner();
        return false;
    }
    if (garder)
        ::fchmod(fd, ancien.st_mode & 0777);
    if (interieur)
        appliquer_descripteur(fd);
    return true;
}

bool NouvelleVersion::ecrire(const QByteArray& octets)
{
    if (!ecrire_entier(fd, octets)) {
        erreur = errno;
        return false;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        erreur = errno;
        return false;
    }
    return true;
}

bool NouvelleVersion::valider()
{
    const int f = fd;
    fd = -1;
    // A network share may report a failed write only at the close.
    if (::close(f) != 0) {
        erreur = errno;
        abandonner();
        return false;
    }
    if (::renameat(dossier, provisoire.constData(), dossier, nom.constData()) != 0) {
        erreur = errno;
        abandonner();
        errno = erreur;
        return false;
    }
    provisoire.clear();
    abandonner();
    return true;
}

void NouvelleVersion::abandonner()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (dossier >= 0 && !provisoire.isEmpty())
        ::unlinkat(dossier, provisoire.constData(), 0);
    provisoire.clear();
    if (dossier >= 0)
        ::close(dossier);
    dossier = -1;
}

QString ecarter_intrus(const QString& chemin, bool dossier)
{
    const QString propre = QDir::cleanPath(chemin);
    if (!dedans(propre))
        return {};
    QByteArray nom;
    const int parent = ouvrir_parent(propre, nom);
    if (parent < 0)
        return {};
    struct stat etat { };
    QString mis_de_cote;
    if (::fstatat(parent, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0
        && !(dossier ? S_ISDIR(etat.st_mode) : S_ISREG(etat.st_mode))) {
        const QByteArray autre
            = nom + ".mis-de-cote-" + QByteArray::number(QRandomGenerator::system()->generate(), 16);
        if (::renameat(parent, nom.constData(), parent, autre.constData()) == 0) {
            mis_de_cote = propre.left(propre.lastIndexOf(QLatin1Char('/')) + 1) + QFile::decodeName(autre);
            noter_refus(propre);
        }
    }
    ::close(parent);
    return mis_de_cote;
}

QStringList entrees_refusees()
{
    std::lock_guard<std::mutex> g(garde_refus);
    const QStringList r = refus;
    refus.clear();
    refus_vus.clear();
    return r;
}

} // namespace fichiers
