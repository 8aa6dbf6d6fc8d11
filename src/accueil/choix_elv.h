// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The main window: full screen, the title strip with the logo, and the names panel where a
// group and a pupil are chosen. Its start-up is the program's start-up.
#include "common/demarrage.h"
#include "groups/groupe.h"
#include "groups/retour_eleve.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class BandeTitre;
class EtiquetteBouton;
class Forme;
class LigneConseil;
class CadreFocus;
struct EtatCommun;

class Choix_elv : public QWidget {
    Q_OBJECT
public:
    explicit Choix_elv(EtatCommun& etat, QWidget* parent = nullptr);
    ~Choix_elv() override;

    // Start-up from the program's folder up to the window shown; false when the program
    // cannot go on (its message has been shown).
    bool demarrer(const QString& dossier_programme, const Disposition& disposition = {});
    // The start window, shown modally once start-up is over.
    void montrer_splash();
    // Quit: the daily report when the print log exists, then the window closes.
    void quitter();
    // The About box of the logo.
    void a_propos();

    // The look of a name cell: it decides its colours, its tip and what a press does.
    enum class Aspect { Vide, Eleve, Choisi, MotPasse, NomRendu };
    Aspect aspect(int i) const { return aspects[i]; }
    // The designated cell (selected, or typed into), -1 when none.
    int eleve_choisi = -1;
    // The cell the name box goes to from cell i with an arrow key (it stays within 0 to 43).
    static int case_voisine(int i, int touche);

    BandeTitre* support_titre;
    EtiquetteBouton* dessin_logo;
    QWidget* support_noms;
    QLabel* Etiqu_conseil = nullptr;
    EtiquetteBouton* btn_quitter;
    EtiquetteBouton* btn_classePrecedente;
    EtiquetteBouton* btn_ClasseSuivante;
    Forme* Ligne1;
    Forme* Ligne2;
    Forme* Ligne3;
    Forme* Ligne4;
    QComboBox* Liste_classes;
    EtiquetteBouton* Etiqu_classe;
    EtiquetteBouton* btn_nom[nombre_eleves];
    // The name box, made the first time a name is typed (null before).
    QLineEdit* saisie_nom = nullptr;
    // True while a name is being typed.
    bool saisie_ouverte() const;
    // The names' font; a name too long for its cell gets a smaller one, in that cell alone.
    QFont police_noms;
    // Where the keys act.
    CadreFocus* cadre_focus;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The name box takes at most this many characters (a record keeps 15).
    static constexpr int longueur_saisie = 14;
    // Repaints what a handler has just changed, without taking the user's next click yet.
    static void rafraichir();

    void construire_titre();
    void construire_noms();
    void nommer_controles();
    QLineEdit* boite_nom();
    void placer_panneaux();
    // Keys seen by the window before its controls; true when the key was used.
    bool touche(int code, Qt::KeyboardModifiers modificateurs = Qt::NoModifier);
    // Tab and Shift+Tab: the next or previous control, the grid being one stop.
    void aller_au_controle(bool suivant);
    // The name cell with the keyboard focus, -1 when it is elsewhere.
    int case_focus() const;

    // Groups.
    // Fills the group list from a fresh reading of the groups folder, or from this one. Each
    // entry's name is read only when the list is opened (lire_noms_classes) or its group is
    // loaded: at start-up, only the first group's files are read.
    void remplir_classes();
    void remplir_classes(const fichiers::Instantane& dossier);
    void lire_noms_classes();
    // Selects entry n of the group list and loads that group.
    void selectionner_classe(int n);
    // Selects the group of that number (its file GROUPE<nn>.DAT) and loads it.
    void selectionner_numero(int numero);
    void changer_classe(int n);
    // Loads group etat.num_classe: a group whose file cannot be read is shown empty, with a
    // message, and takes no record.
    void charger_classe();
    // Reads the loaded group's file again after a failed write.
    void relire_classe();
    void afficher_cellules();
    void classe_precedente();
    void classe_suivante();
    // Creates a new group, offers its settings and leaves the new group loaded (the list
    // refilled); false when nothing was created.
    bool creer_classe();
    // The settings offer; true when the teacher agreed, the group list and the group then
    // being read again.
    bool parametres_classe();

    // Cells.
    void appliquer_aspect(int i, Aspect a);
    QString conseil_case(int i) const;
    bool tient_nom(int i) const;
    void presse_case(int i, Qt::MouseButton bouton);
    void double_clic_case(int i);
    void choisir_eleve(int i);
    void effacer_selection();
    void rendre_nom(int i);
    void terminer_saisie();
    // Commits the name box; false when the record could not be written (the group was then
    // read again from its file).
    bool valider_nom();
    // Closes the name box without writing anything from it.
    void fermer_saisie();
    void ouvrir_saisie(int i);
    // Writes the record of cell i into the file the group was loaded from and, once it is
    // stored, keeps it as the cell's pupil; on failure says so and shows the group as it is
    // stored (the cells as they were when the file cannot be read).
    bool ecrire_eleve(int i, const Eleve& eleve);

    // Actions.
    void lancer_exercice();
    void voir_resultats();
    void supprimer_eleve();
    // Puts back the pupil the last deletion removed, with the results deleted with him (Ctrl+Z).
    void annuler_suppression();
    // What F5 and F6 do first: a group without passwords only gets its message (caption
    // caption_sans_mot_passe), a password on show gives the name back; otherwise the teacher
    // confirmation (caption_accord). True when the key's own action may go on.
    bool accord_mot_passe(int caption_sans_mot_passe, int caption_accord);
    void montrer_mot_passe();
    void effacer_mot_passe();

    EtatCommun& etat;
    LigneConseil* conseil;
    Eleves eleves;
    // The file the group was loaded from: its records are written there and nowhere else.
    // Empty when it could not be read.
    QString fichier_classe;
    EleveSupprime derniere_suppression;
    // The groups' numbers, in the order of the group list; the arrows walk the positions.
    QList<int> numeros_classes;
    // The entries whose name has been read since the list was filled.
    QList<bool> noms_lus;
    // The groups folder as read when the list was filled: a group is loaded from the file named
    // there, the folder being read again only when that file is gone.
    std::optional<fichiers::Instantane> groupes_lus;
    int position_classe = 0;
    bool mot_passe_montre[nombre_eleves] = {};
    Aspect aspects[nombre_eleves] = {};
    // The name the box was filled with when it came over a named cell (arrow keys).
    QString nom_avant_saisie;
    // The cell the keys come back to in the grid.
    int derniere_case = -1;
};
