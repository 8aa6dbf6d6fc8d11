// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The save-as box: a file name for the exercise in the exercise folder. texte_retour receives
// the full path, or an empty text when the teacher cancels.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct EtatCommun;

class enregistrer : public QDialog {
    Q_OBJECT
public:
    enregistrer(EtatCommun& etat, QWidget* parent = nullptr);

    void reject() override;
    void valider();

    QLabel* Etiqu_nom;
    QLineEdit* saisie_nom;
    QListWidget* liste_fichiers;
    QPushButton* btn_annuler;
    QPushButton* Btn_Ok;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    EtatCommun& etat;
};
