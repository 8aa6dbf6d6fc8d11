// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "ajout.h"
#include "fichiers.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fichiers {

FichierBrut::~FichierBrut()
{
    if (fd >= 0)
        ::close(fd);
}

bool FichierBrut::ouvrir_ajout(const QString& nom, bool creer)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    chemin = nom;
    int drapeaux = O_RDWR | O_APPEND;
    if (creer)
        drapeaux |= O_CREAT;
    // In the class folder: no link followed, a plain file of the class alone.
    fd = ouvrir(nom, drapeaux);
    return fd >= 0;
}

qint64 FichierBrut::taille() const
{
    return taille_descripteur(fd);
}

qint64 FichierBrut::lire_a(qint64 position, char* tampon, qint64 n) const
{
    ssize_t lu;
    do
        lu = ::pread(fd, tampon, size_t(n), off_t(position));
    while (lu < 0 && errno == EINTR);
    return lu;
}

bool FichierBrut::ecrire(const QByteArray& octets)
{
    return ecrire_entier(fd, octets);
}

bool ecrire_entier(int fd, const QByteArray& octets)
{
    qsizetype fait = 0;
    while (fait < octets.size()) {
        const ssize_t n = ::write(fd, octets.constData() + fait, size_t(octets.size() - fait));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        fait += n;
    }
    return true;
}

bool FichierBrut::forcer_sur_disque()
{
    return forcer_descripteur(fd);
}

bool FichierBrut::couper(qint64 taille)
{
    return fd >= 0 && ::ftruncate(fd, off_t(taille)) == 0;
}

bool FichierBrut::fermer()
{
    if (fd < 0)
        return true;
    const int f = fd;
    fd = -1;
    // Never tried again: the descriptor is gone even when the close failed. A close cut by a
    // signal may have left the last bytes unsent, so it counts as a failure.
    return ::close(f) == 0;
}

qint64 taille_descripteur(int fd)
{
    if (fd < 0)
        return -1;
    struct statx etat {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &etat) == 0)
        return qint64(etat.stx_size);
    struct stat simple {};
    return ::fstat(fd, &simple) == 0 ? qint64(simple.st_size) : -1;
}

bool forcer_descripteur(int fd)
{
    if (fd < 0)
        return false;
    if (::fsync(fd) == 0)
        return true;
    // A file system that has nothing to sync (or cannot) loses nothing by it.
    return errno == EINVAL || errno == ENOTSUP;
}

} // namespace fichiers
