// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The administrator's backup and restore from the command line, for a school's own schedule:
// zumi --sauvegarder FICHIER.zip, zumi --restaurer FICHIER.zip [--classe N].
#include <QString>
#include <QStringList>

struct EtatCommun;

namespace sauvegarde {

// Exit codes, as the manual page gives them.
enum Sortie { Reussi = 0, Usage = 1, SansDossier = 2, Refusee = 3, EcritureImpossible = 4 };

// True when the arguments ask for a backup or a restore (the window is then not shown).
bool commande_demandee(const QStringList& arguments);
// Carries out the command on the class folder whose paths `etat` holds; messages go to
// *sortie and *erreurs, one line each.
int executer_commande(const QStringList& arguments, const EtatCommun& etat, QString* sortie, QString* erreurs);

} // namespace sauvegarde
