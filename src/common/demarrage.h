#pragma once
// The part of start-up that needs no window: folders, caption table and settings file.
#include "etat_commun.h"

enum class Demarrage { Ok, GroupesImpossible, BilanImpossible };

// Sets the folder variables from the program's own folder, loads ZUMI.TXT then VOQ.TXT and
// the settings file.
void fixer_chemins(EtatCommun& etat, const QString& dossier_programme);
// Creates the groups and results folders when they cannot be written to.
Demarrage creer_dossiers(EtatCommun& etat);
// The settings file of the resources folder ("key=value" lines in Windows-1252, sections
// ignored); missing keys stay empty.
Reglages lire_reglages(const QString& chemin);
// The value of `cle` in the section `section` of such lines; empty when absent.
QString valeur_reglage(const QStringList& lignes, const QString& section, const QString& cle);
