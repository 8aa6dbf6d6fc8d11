// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Daily report, shown on quitting when the print log exists: print the log, clear it, both
// or neither.
#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
struct EtatCommun;

class bilanjr : public QDialog {
    Q_OBJECT
public:
    bilanjr(EtatCommun& etat, QWidget* parent = nullptr);

    // Carries out the chosen option, then closes.
    void valider();

    QLabel* Etiqu_explic;
    QRadioButton* Option_BilanJour[4];
    QPushButton* Btn_Ok;
    int choix_bilan = 2;

private:
    // Prints the log through its copy. True only when a program was started with the copy;
    // otherwise the teacher is told why and where the copy is.
    bool sortir();
    void effacer();
    void signaler(const QString& erreur);

    EtatCommun& etat;
    QButtonGroup* groupe;
};
