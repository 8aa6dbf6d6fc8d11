// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The settings window of the current group (num_classe): its name, teacher and pupil
// passwords, sound and print log options, and the exercises its pupils are offered.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class EtiquetteBouton;
class Forme;
class LigneConseil;
struct EtatCommun;

class parametres : public QDialog {
    Q_OBJECT
public:
    parametres(EtatCommun& etat, QWidget* parent = nullptr);

    // The group's parameter file into the controls.
    void lire_parametres();
    // The controls into the group's parameter file; false (the teacher has been told) when the
    // file could not be written or the password cannot be stored.
    bool ecrire_parametres();
    // The list file into the options and Liste_retenus.
    void lire_liste();
    // The options and Liste_retenus into the list file; false (the teacher has been told) on failure.
    bool ecrire_liste();
    // The same, telling a failure with this message, the path and the system's reason.
    bool ecrire_liste(const QString& message);
    // Every exercise of the folder that is not retained, into Liste_source.
    void remplir_source();
    // The list titles with their counts.
    void afficher_nombres();

    void ajouter();
    void retirer();
    void effacer();
    void imprimer_liste();
    void imprimer_selection();
    // The editor: a new exercise, the exercise of an entry of Liste_source to edit, or of an
    // entry of Liste_retenus to view; the lists are read again after the first two.
    void nouvel_exercice();
    void modifier_exercice();
    void voir_exercice();
    // The whole class's results.
    void voir_classe();
    // Saves both files and closes; stays open when either cannot be written.
    void valider();
    // The backups window; the window reads its class again after a restore.
    void ouvrir_sauvegardes();

    // Paths of the current group's files.
    QString chemin_parametres() const;
    QString chemin_liste() const;

    // Top row of label buttons, left to right, each in its frame; Btn_Ok at the right end.
    EtiquetteBouton* Btn_imprimer;
    EtiquetteBouton* Btn_ImprimerSelection;
    EtiquetteBouton* btn_effacer;
    EtiquetteBouton* btn_nouveau;
    EtiquetteBouton* btn_apercu;
    EtiquetteBouton* Btn_Ok;
    EtiquetteBouton* btn_sauvegardes;
    QListWidget* Liste_source;
    QListWidget* Liste_retenus;
    QLabel* etiqu_source;
    QLabel* Etiqu_retenus;
    QLabel* Etiquette1;
    QLabel* Etiquette2;
    EtiquetteBouton* btn_ajouter;
    EtiquetteBouton* btn_retirer;
    QLabel* Etiqu_NomGroupe;
    QLineEdit* Saisie_NomGroupe;
    QCheckBox* Coche_impression;
    EtiquetteBouton* Etiqu_cocheImpression;
    QLineEdit* saisie_motPasse;
    QLineEdit* saisie_confirmation; // the new teacher password, a second time
    QLabel* etiqu_motPasse;
    QCheckBox* Coche_motPasse;
    EtiquetteBouton* Etiqu_Coche_MotPasse;
    QCheckBox* Coche_son;
    EtiquetteBouton* Etiqu_Coche_Son;
    QCheckBox* Coche_MotPasseEleve;
    EtiquetteBouton* Etiqu_Coche_MotPasseEleve;
    QLabel* Etiqu_conseil;

    // Files of the exercise folder that no list can offer (see lister_exercices), as last counted.
    int exercices_mis_de_cote() const { return mis_de_cote; }
    // True while the stored teacher password is kept as stored: nothing typed in either box.
    bool mot_passe_garde() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void construire();
    void construire_listes();
    void construire_options();
    // Names for a screen reader and the order of the Tab key.
    void nommer_controles();
    void placer();
    void montrer_mot_passe(bool visible);
    // The entries chosen in Liste_source, first to last.
    QStringList choix_source() const;
    // Shows the editor modally for the request in texte_retour.
    void ouvrir_editeur(const QString& demande);
    // The lists as the disk now has them.
    void relire_listes();
    // Writes a printable document and opens it; a document that cannot be written is told.
    void sortir_document(const QByteArray& octets);
    // A label button of the top row or an arrow, in its frame; `tip` is its tip caption.
    EtiquetteBouton* bouton(double x, double y, double largeur, double hauteur, const QFont& police, int tip);

    EtatCommun& etat;
    LigneConseil* conseil;
    int mis_de_cote = 0;
    bool mis_de_cote_signales = false;
    // The stored password (its digest, or an older file's password): kept as it was unless a
    // new one is typed twice.
    QString mot_passe_stocke;
    bool garde_actif = false;
};
