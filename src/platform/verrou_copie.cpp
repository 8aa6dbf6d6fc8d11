// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "verrou_copie.h"

#include "fichiers.h"
#include "ajout.h"
#include "verrou.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fichiers {

Identite identite_descripteur(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return QByteArray::number(quint64(st.st_ino)) + ':' + QByteArray::number(qint64(st.st_size));
}

int ouvrir_lecture(const QString& chemin)
{
    // Below the class folder no level of the path is followed as a link, and only a plain file
    // is opened.
    return fichiers::ouvrir(chemin, O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

bool lire_jusqu_a_la_fin(int fd, QByteArray& octets)
{
    octets.clear();
    taille_descripteur(fd);
    off_t position = 0;
    char tampon[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, tampon, sizeof tampon, position);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        octets.append(tampon, n);
        position += n;
    }
}

namespace {

    // A plain file's whole bytes, never following a link nor waiting on a pipe.
    std::optional<QByteArray> lire_tout(const QByteArray& chemin, Identite* identite)
    {
        const int fd = ouvrir_lecture(QFile::decodeName(chemin));
        if (fd < 0)
            return std::nullopt;
        if (identite)
            *identite = identite_descripteur(fd);
        QByteArray octets;
        const bool lu = lire_jusqu_a_la_fin(fd, octets);
        ::close(fd);
        return lu ? std::optional<QByteArray>(std::move(octets)) : std::nullopt;
    }

} // namespace

Remplacement remplacer_fichier(
    const QString& chemin, const QByteArray& octets, const std::function<bool()>& avant, const Identite& lu)
{
    Remplacement r;
    const QByteArray cible = QFile::encodeName(chemin);
    const QString nom_copie = nom_temporaire(chemin);
    const QByteArray copie = QFile::encodeName(nom_copie);
    // The old entry is looked at, not followed: a folder there is never swapped away, a file this
    // account may not change stays as it is, and the new file keeps the old one's mode.
    struct stat ancien {};
    const bool existe = ::lstat(cible.constData(), &ancien) == 0;
    if (existe && S_ISDIR(ancien.st_mode)) {
        r.code = EISDIR;
        return r;
    }
    const bool garder = existe && S_ISREG(ancien.st_mode);
    if (garder && ::faccessat(AT_FDCWD, cible.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        r.code = EACCES;
        return r;
    }
    const int fd = ::open(copie.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        r.code = errno;
        return r;
    }
    if (garder)
        ::fchmod(fd, ancien.st_mode & 0777);
    appliquer_droits(nom_copie);
    errno = 0;
    const bool ecrit = ecrire_entier(fd, octets) && forcer_descripteur(fd);
    const int code = errno;
    if (::close(fd) != 0 || !ecrit) {
        r.code = ecrit ? errno : code;
        ::unlink(copie.constData());
        return r;
    }
    if (avant && !avant()) {
        ::unlink(copie.constData());
        r.etat = Remplacement::Annule;
        return r;
    }
    for (int essai = 0; essai < 3; ++essai) {
        // Swapped, so that the copy's name then holds what was replaced.
        if (::renameat2(AT_FDCWD, copie.constData(), AT_FDCWD, cible.constData(), RENAME_EXCHANGE) == 0) {
            r.etat = Remplacement::Fait;
            Identite remplacee;
            std::optional<QByteArray> ancien = lire_tout(copie, &remplacee);
            if (remplacee != lu) {
                r.autre = true;
                r.ancien = std::move(ancien);
            }
            ::unlink(copie.constData());
            return r;
        }
        if (errno != ENOENT)
            break;
        // No file there (the first write, or it was deleted): put in place only if none came.
        if (::renameat2(AT_FDCWD, copie.constData(), AT_FDCWD, cible.constData(), RENAME_NOREPLACE) == 0) {
            r.etat = Remplacement::Fait;
            r.autre = lu.has_value();
            return r;
        }
        if (errno != EEXIST)
            break;
    }
    // A file system that cannot swap: a plain replace, which tells nothing of what it replaced.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        if (std::rename(copie.constData(), cible.constData()) == 0) {
            r.etat = Remplacement::Fait;
            return r;
        }
    }
    r.code = errno;
    ::unlink(copie.constData());
    return r;
}

} // namespace fichiers
