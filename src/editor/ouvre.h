// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The editor's file dialog, for opening an exercise where it lies or importing a text file.
// It talks through etat.fichier_import. On entry "1" asks for the open mode (conversion box
// unchecked, starting in the exercise folder); anything else, the import mode (box checked,
// starting in the import folder of the home folder). On exit it is empty when the teacher
// abandoned, otherwise "1" (box checked) or "0" followed by the chosen file's full path.
// The process's current folder is never changed.
#include "editor/parcours.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
struct EtatCommun;

class ouvre : public QDialog {
    Q_OBJECT
public:
    ouvre(EtatCommun& etat, QWidget* parent = nullptr);

    // The folder shown.
    QString dossier() const { return dossier_montre; }
    // Shows a folder: its files by the filter, its place in the folder list, its drive.
    // False, and nothing changed, when the folder cannot be listed.
    bool changer_dossier(const QString& dossier);

    // The path box: a folder typed or pasted is shown; a file's path shows its folder with the
    // file selected. False, after saying so, when there is no such folder.
    bool aller_au_chemin();

    // OK: hands back the file the keys are on in the file list, else a file named or a path
    // typed in the name box, else the selected file; beeps and stays when there is none.
    void accepter();
    // Abandon (its button, Escape, the close button): nothing chosen.
    void reject() override;

    QLineEdit* saisie_chemin;
    QLineEdit* saisie_filtre;
    QListWidget* liste_fichiers;
    QLabel* Etiq_chemin;
    QListWidget* liste_repertoires;
    QComboBox* liste_lecteurs;
    QCheckBox* Coche_convertir;
    QPushButton* btn_abandonner;
    QPushButton* Btn_Ok;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void done(int resultat) override;

private:
    void nommer_controles();
    // Hands back this file and closes.
    void choisir(const QString& chemin);
    // A name or a path typed in the name box: a file is chosen, a folder shown; otherwise
    // the teacher is told. False when no file was chosen.
    bool ouvrir_nom(const QString& nom);
    void lister_fichiers();
    void lister_repertoires();
    void montrer_chemin();
    void choisir_lecteur(int index);
    // Opens the folder of a folder-list entry; a beep when it cannot be listed.
    void ouvrir_repertoire(const QListWidgetItem* item);

    EtatCommun& etat;
    QString dossier_montre;
    // The last pattern of the name box, shown again after a folder was typed there.
    QString motif;
    QList<parcours::Lecteur> lecteurs;
    // When the last mouse press or release on a control that can close the dialog happened.
    QElapsedTimer horloge_clic;
};
