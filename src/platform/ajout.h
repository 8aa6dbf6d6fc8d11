// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// A file opened with the system's own calls, for the appends to shared files: the open, the
// status, the reads and the writes asked for, nothing more. A QFile adds a status after its
// open and a seek before a write, and on a network share any call may cost a round trip.
#include <QByteArray>
#include <QString>

namespace fichiers {

class FichierBrut {
public:
    FichierBrut() = default;
    ~FichierBrut();
    FichierBrut(const FichierBrut&) = delete;
    FichierBrut& operator=(const FichierBrut&) = delete;

    // Opens for reading and appending: every write lands at the file's real end, so a write that
    // comes late never covers lines written meanwhile. `creer` makes a missing file. False with
    // the system's error in errno.
    bool ouvrir_ajout(const QString& chemin, bool creer);
    const QString& nom() const { return chemin; }
    // The size as the server has it now (as taille_actuelle); -1 when it cannot be had.
    qint64 taille() const;
    // Reads at most `n` bytes at `position` (one read); -1 on failure, fewer at the end of the file.
    qint64 lire_a(qint64 position, char* tampon, qint64 n) const;
    // Writes every byte (at the end); false with errno on failure or a short write.
    bool ecrire(const QByteArray& octets);
    // Every byte written has reached the disk (or the server).
    bool forcer_sur_disque();
    bool couper(qint64 taille);
    // Closes; false with errno when the close reported a failure (a network share may report a
    // failed write only then).
    bool fermer();

private:
    int fd = -1;
    QString chemin;
};

// The same steps on a descriptor of another kind of file object.
qint64 taille_descripteur(int fd);
bool forcer_descripteur(int fd);
// Writes every byte at the descriptor's position, again after an interrupted or short write.
// False with errno set (ENOSPC when the system wrote nothing without saying why).
bool ecrire_entier(int fd, const QByteArray& octets);

} // namespace fichiers
