// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The start window, shown once over the main window at the end of start-up.
#include <QDialog>

class QLabel;
class QPushButton;
class EtiquetteBouton;
struct EtatCommun;

class splash : public QDialog
{
    Q_OBJECT
public:
    splash(EtatCommun& etat, QWidget* parent = nullptr);

    QLabel* Image1;
    EtiquetteBouton* etiq;
    QPushButton* Btn_Ok;
    QLabel* Etiqu_sauvegarde; // a backup that could not be made, in one line

    void montrer_ligne(const QString& ligne);

private:
    EtatCommun& etat;
};

// A line for the start window, shown in it when it is open and kept for it otherwise: what
// the background work of the start has to say (the day's backup failed).
void annoncer_au_demarrage(const QString& ligne);

// The pointing-finger cursor of the resources folder (the arrow when the picture is missing).
QCursor curseur_doigt(const EtatCommun& etat);
