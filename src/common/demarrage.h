// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The part of start-up that needs no window: folders, caption table and settings file.
#include "etat_commun.h"

enum class Demarrage { Ok, GroupesImpossible, BilanImpossible };

// How the program's folder is used.
struct Disposition {
    // A class folder: the groups folder inside it, not beside it as for a portable installation.
    bool classe = false;
    // The installed data, whose captions fill in the numbers a school's edited caption files lack.
    QString source;
};

// Sets the folder variables from the program's own folder, loads ZUMI.TXT then VOQ.TXT (and
// then the installed captions for the numbers they lack) and the settings file.
void fixer_chemins(EtatCommun& etat, const QString& dossier_programme, const Disposition& disposition = {});
// The groups folder of a start: inside a class folder, beside a portable installation.
QString dossier_groupes(const EtatCommun& etat);
// Creates the groups and results folders when they cannot be written to.
Demarrage creer_dossiers(EtatCommun& etat);
// The settings file of the resources folder ("key=value" lines in Windows-1252, sections
// ignored); missing keys stay empty.
Reglages lire_reglages(const QString& chemin);
// The same from the file's lines.
Reglages reglages_de(const QStringList& lignes);
// The rescue password's digest, "mot_passe_secours=" in the [securite] section of the system
// settings file (UTF-8); empty when there is none, or when it is no digest.
QString mot_passe_secours(const QString& fichier_systeme);
// The value of `cle` in the section `section` of such lines; empty when absent.
QString valeur_reglage(const QStringList& lignes, const QString& section, const QString& cle);
