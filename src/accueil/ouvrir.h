// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The exercise chooser: the pupil picks one exercise of the list; texte_retour receives its
// file name, or an empty text when he leaves without choosing.
#include <QDialog>

class QLabel;
class QListWidget;
class EtiquetteBouton;
class Forme;
class GardeDoubleClic;
struct EtatCommun;

class ouvrir : public QDialog {
    Q_OBJECT
public:
    ouvrir(EtatCommun& etat, QWidget* parent = nullptr);

    // Fills the list with every exercise of the exercise folder.
    void lister_exercices();
    // Fills the list from a group's exercise list and sets the sound and print options.
    // False (list untouched) when the file cannot be read.
    bool lire_liste_classe(const QString& chemin);
    int nombre_entrees() const;
    QString entree(int i) const;
    // The exercise folder, looked up once when the chooser is made.
    const QString& dossier_exercices() const { return exercices; }

    // The "x", Escape or the window closed: nothing chosen.
    void reject() override;

    QListWidget* Liste_disponibles;
    EtiquetteBouton* btn_annuler;
    Forme* Forme4;
    QLabel* Etiqu_conseil;

private:
    void remplir(const QStringList& entrees);
    void choisir();

    EtatCommun& etat;
    QString exercices;
    bool remplissage = false;
    GardeDoubleClic* garde;
};
