// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The administrator's way back into a class whose teacher forgot the password, from a terminal:
//   zumi --mot-de-passe CLASSE   a new teacher password for that class, typed twice
//   zumi --empreinte             the line that sets a rescue password in /etc/zumi/zumi.ini
#include <QString>
#include <QStringList>

class QTextStream;

// The number of the group whose name in the group list is `classe` (without regard to case or
// surrounding blanks); -1 when no group has it, -2 when several have.
int trouver_classe(const QString& chemin_groupes, const QString& classe, const QString& caption_110);
// Gives group `num_classe` a new teacher password, stored as a digest; its name and pupil
// password option are kept (a group without parameter file gets the default name).
bool changer_mot_passe_classe(const QString& chemin_groupes, int num_classe, const QString& nouveau,
    const QString& caption_110, QString* erreur = nullptr);

// True when the arguments ask for one of the commands above.
bool commande_administrateur(const QStringList& arguments);
// Runs it: the password read twice from the terminal without showing it (or two lines of the
// standard input when it is no terminal), messages on the error output. The exit status.
int executer_commande_administrateur(const QStringList& arguments, const QString& dossier_programme);
