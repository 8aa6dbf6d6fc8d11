// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The public variables shared by every window, handed to each window that needs them.
#include "captions.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the settings file beside the captions holds: nothing of it is built into the program.
struct Reglages {
    // The digest of the rescue password that every teacher password prompt accepts: set by the
    // administrator in the system settings file alone, never in the class folder, which the
    // class's accounts can change. Empty: no rescue password.
    QString mot_passe_secours;
    QString adresse_web;        // the maker's web page, opened from the start window
    QStringList contact;        // the About box's contact lines
};

struct EtatCommun {
    QString fin_ligne = QStringLiteral("\r\n");
    QString chemin_programme;   // ends with '/'
    QString chemin_ressources;  // chemin_programme + "ressourc/"
    QString chemin_bilan;       // chemin_programme + "_bilan/"
    QString chemin_groupes;     // parent of chemin_programme + "_groupes/"; inside a class folder
    bool dossier_classe = false; // chemin_programme is a class folder, which holds the groups
    int num_classe = 0;
    QString nom_classe;
    int mode_mot_passe = 0;     // 0 none, 1 teacher, 2 teacher and pupils
    QString mot_passe;          // the teacher password as stored: a digest (or clear, from an older file)
    QString nom_eleve;
    QString fichier_resultats;
    int option_son = 0;
    int option_impression = 0;
    QString texte_retour;
    QString fichier_import;
    // The file dialog's DOS box as the teacher last left it on OK, for Open and for Import;
    // unset until then, when each mode has its own default.
    std::optional<bool> convertir_ouvrir;
    std::optional<bool> convertir_importer;

    TableCaptions captions;
    Reglages reglages;

    QString texte_caption(int n) const { return captions.texte_caption(n); }
    // chemin_programme + the exercise code (caption 802) + '/'.
    QString chemin_exercices() const;
    // The selected pupil's results file in the results folder.
    QString chemin_resultats() const;
};
