// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// What the file procedures of c_fic.cpp and the shared-folder writes of c_fic_partage.cpp both
// use; not for other callers.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fichiers {
class Verrou;
}

namespace c_fic_interne {

// Reports a failed write of `chemin`, the system's error code read at once.
void noter_echec(QString* erreur, const QString& chemin, int code);
// The lines in Windows-1252, each ended by CR LF.
QByteArray en_octets(const QStringList& lignes);

enum class Remplacement { Ecrit, Echec, PerduAvant };
// Writes the new file beside the old one, then, once every byte reached the disk and the lock
// (when there is one) is checked still ours, puts it in the old one's place.
Remplacement remplacer(const QString& cible, const QByteArray& octets, QString* erreur, fichiers::Verrou* verrou);

} // namespace c_fic_interne
