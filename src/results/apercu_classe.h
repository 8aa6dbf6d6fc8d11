// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The class overview of the current group (num_classe, nom_classe): the latest result of every
// pupil on every exercise, the progress of the chosen pupil, and the table exported for a
// spreadsheet. It only reads the results files.
#include "synthese_classe.h"

#include <QDialog>
#include <functional>

class QLabel;
class QSplitter;
class QTableWidget;
class EtiquetteBouton;
class EtiquetteElidee;
class LigneConseil;
class courbe_progres;
struct EtatCommun;

class apercu_classe : public QDialog {
    Q_OBJECT
public:
    apercu_classe(EtatCommun& etat, QWidget* parent = nullptr);

    // Reads the group's files again and fills the table in cell order.
    void charger();
    // Rows on a column (0: the names, 1...: an exercise); the same column again turns the order round.
    void trier_lignes(int colonne);
    // Columns on a row's results; the same row again turns the order round.
    void trier_colonnes(int ligne);
    // Asks for a folder, then writes the table there.
    void exporter();
    // Writes the table into the folder; the path written, or an empty text after a failure
    // (which has been shown).
    QString exporter_vers(const QString& dossier);

    const SyntheseClasse& synthese() const { return classe; }
    // Position in synthese().eleves of the pupil of a table row, and in titres of a column (from 1).
    int eleve_de_ligne(int ligne) const { return ordre_lignes.value(ligne, -1); }
    int titre_de_colonne(int colonne) const { return ordre_colonnes.value(colonne - 1, -1); }

    EtiquetteElidee* Etiqu_titre;
    EtiquetteBouton* btn_quitter;
    QTableWidget* tableau;
    QLabel* Etiqu_legende[3];
    courbe_progres* courbe;
    EtiquetteBouton* btn_exporter;
    QLabel* Etiqu_note;
    QLabel* Etiqu_conseil;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void construire();
    // Fills the table in the orders chosen; the keys go to this pupil's and exercise's cell
    // (positions in classe; -1: none, or his name).
    void remplir(int eleve_choisi = -1, int titre_choisi = -1);
    std::pair<int, int> choix_courant() const;
    void montrer_progres();
    // The chart's description for a screen reader: what it shows (`montre`), and the class.
    void decrire_courbe(const QString& montre);

    EtatCommun& etat;
    LigneConseil* conseil;
    QSplitter* partage;
    bool partage_choisi = false;
    SyntheseClasse classe;
    int historique_de = -1; // position in classe.eleves of the pupil whose history is held
    QList<ChampsResultat> historique;
    QList<int> ordre_lignes, ordre_colonnes;
    int tri_lignes = -1, tri_colonnes = -1; // the last sort asked for, -1: the load order
    bool lignes_inverses = false, colonnes_inverses = false;
};
