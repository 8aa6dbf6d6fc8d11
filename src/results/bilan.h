// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Results window of the selected pupil (nom_eleve, fichier_resultats): the lines of his
// results file, sorted on any column, printed to the log or deleted.
#include "fichier_resultats.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class BandeTitre;
class EtiquetteBouton;
class Forme;
class LigneConseil;
struct EtatCommun;

class bilan : public QDialog {
    Q_OBJECT
public:
    bilan(EtatCommun& etat, QWidget* parent = nullptr);

    // Reads the results file again (the list stays empty when it is missing), sorted on the date.
    void lire_resultats();
    // Sorts the list on column i (0 to 6) and marks its arrow.
    void trier(int i);
    void imprimer();
    void effacer();
    // Puts back the lines the last deletion of this window removed (« Annuler », Ctrl+Z).
    void annuler_effacement();
    void quitter();

    // The lines of the file beyond those the list shows: kept as they are by a deletion.
    QStringList lignes_cachees() const { return en_texte(hors_liste); }

    BandeTitre* support_titre;
    QWidget* Support_bilan;
    QLabel* Etiqu_nom;
    EtiquetteBouton* btn_quitter;
    Forme* Forme4;
    EtiquetteBouton* btn_trier[7];
    QLabel* Etiqu_libelle;
    QListWidget* liste_bilan;
    EtiquetteBouton* Btn_imprimer;
    EtiquetteBouton* btn_effacer;
    Forme* Forme1[2];
    // Shown after a deletion, while it can be undone.
    EtiquetteBouton* btn_annuler;
    Forme* Forme_annuler;
    EtiquetteBouton* Etiqu_conseil;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void construire();
    // Names for a screen reader and the order of the Tab key.
    void nommer_controles();
    // The arrows and the headings follow the list's fixed-pitch columns.
    void aligner_colonnes();
    void placer_panneaux();
    void rien_de_choisi();

    void montrer_annuler(bool visible);

    EtatCommun& etat;
    LigneConseil* conseil;
    LignesEffacees derniere_suppression;
    // The file's bytes, read once; the list's lines (row by row) and the others are views of them,
    // so that only the lines shown become text.
    OctetsResultats fichier;
    QList<QByteArrayView> montrees;
    QList<QByteArrayView> hors_liste;
    int colonne_courante = 0;
};
