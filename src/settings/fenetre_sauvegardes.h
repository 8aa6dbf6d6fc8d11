// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The backups window, opened from the settings: the backups by date with what each holds, and
// the restore of everything, of the class being set, or of one of its pupils' results.
#include "results/sauvegarde.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
struct EtatCommun;

class sauvegardes : public QDialog {
    Q_OBJECT
public:
    sauvegardes(EtatCommun& etat, QWidget* parent = nullptr);

    // Restores the chosen backup after the teacher's password; false when nothing was done.
    bool restaurer(sauvegarde::Portee portee);

    QLabel* Etiqu_titre;
    QListWidget* Liste_sauvegardes;
    QPushButton* btn_tout;
    QPushButton* btn_classe;
    QLabel* Etiqu_eleve;
    QComboBox* Liste_eleves;
    QPushButton* btn_eleve;
    QPushButton* btn_fermer;

private:
    void remplir();
    void choix_change();

    EtatCommun& etat;
    sauvegarde::Lieux lieux;
    QList<sauvegarde::Fiche> fiches;
};
