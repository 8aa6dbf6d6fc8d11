// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The atomic rewrite of a shared file: a new hidden copy beside it, every byte on disk, then
// swapped with the file in one step, so that what the swap replaced can be looked at. A writer
// that woke up late (frozen, or held up by the network) learns that it replaced a file it
// never read, and gets that file's bytes back to merge.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace fichiers {

// What distinguishes one version of a file from another that took its place: its number and
// size. Nothing for a file that was not there.
using Identite = std::optional<QByteArray>;
Identite identite_descripteur(int fd);

// Opens a shared file for reading, never following a link nor waiting on a pipe: -1 with errno
// (ELOOP for a link, EINVAL for what is no plain file).
int ouvrir_lecture(const QString& chemin);
// Reads the open file to its real end: the size a network client holds may be seconds old, so
// it is refreshed from the server first and the reading goes on to the end.
bool lire_jusqu_a_la_fin(int fd, QByteArray& octets);

struct Remplacement {
    enum Etat { Fait, Annule, Echec } etat = Echec;
    int code = 0; // the system's error on failure
    // The file replaced was not the one read: its bytes (nothing when it could not be read).
    bool autre = false;
    std::optional<QByteArray> ancien;
};

// Writes `octets` beside `chemin`, then calls `avant` (false: nothing is replaced, the copy is
// removed), then puts the copy in place. `lu` is the file the caller read (nothing: it read
// none, or there was none); a different one replaced is reported with its bytes.
Remplacement remplacer_fichier(
    const QString& chemin, const QByteArray& octets, const std::function<bool()>& avant, const Identite& lu);

} // namespace fichiers
