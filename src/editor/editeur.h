// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The exercise editor. It opens on the request in texte_retour: empty for a new exercise,
// "1" + full path to edit that file, "0" + full path to show it without allowing changes.
// While it is open, texte_retour is the path that Save writes.
#include "lecture_editeur.h"
#include "regles_editeur.h"
#include "tableau_pages.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class EtiquetteBouton;
class Forme;
class ZoneAide;
struct EtatCommun;

class Editeur : public QDialog {
    Q_OBJECT
public:
    Editeur(EtatCommun& etat, QWidget* parent = nullptr);
    // Tests give chance for the drawn names; the window is opened as with the first constructor.
    Editeur(EtatCommun& etat, Hasard hasard, QWidget* parent = nullptr);
    ~Editeur() override;

    // Shows the file dialog; it answers in etat.fichier_import. Tests replace it.
    std::function<void()> montrer_ouvre;

    // The page model and what the window shows of it.
    void ranger_page();
    void afficher_page();
    void vider_editeur();
    void page_suivante();
    void page_precedente();
    void choisir_police(int i);
    void basculer_gras();
    void choisir_taille(int i);

    // Menu commands.
    void ouvrir_menu_fichier();
    void ouvrir_menu_edition();
    void nouveau();
    void ouvrir();
    void importer();
    // False when nothing was written.
    bool enregistrer();
    void enregistrer_sous();
    void quitter();
    void couper();
    void copier();
    void coller();
    void couper_page();
    void copier_page();
    void coller_page();
    void basculer_langue(int langue);
    void caractere_special(int i);

    // Reads a file into the editor; false (editor unchanged) when it cannot be read, or when it
    // is no text file (the teacher is told).
    bool lire_exercice(const QString& chemin, OptionsLecture options);

    // Anything changed since the exercise was opened or last saved.
    bool modifie() const { return modifie_; }
    bool lecture_seule() const { return vue_seule; }
    int page_courante = 1;
    TableauPages tableau_pages;
    QStringList page_copiee;
    // The exercise as Save writes it (the shown page as last stored).
    ContenuExercice contenu() const;

    // Escape: the window closes, after the question when work would be lost.
    void reject() override;

    QMenuBar* barre_menus;
    QMenu* Menu_Fichier;
    QAction* btn_nouveau;
    QAction* btn_ouvrir;
    QAction* btn_importer;
    QAction* m_t1;
    QAction* Btn_Enregistrer;
    QAction* Btn_Enregistrersous;
    QAction* m_t2;
    QAction* btn_quitter;
    QMenu* M_Edition;
    QAction* btn_couper;
    QAction* btn_copier;
    QAction* btn_coller;
    QAction* btn_couperPage;
    QAction* btn_copierPage;
    QAction* btn_collerPage;
    QMenu* M_Police;
    std::array<QAction*, 3> btn_police {};
    QAction* btn_gras;
    std::array<QAction*, 3> btn_taille {};
    QAction* btn_allemand;
    QAction* btn_espagnol;
    QAction* btn_francais;

    QWidget* support_editeur;
    QPushButton* btn_pagePrecedente;
    QLabel* Etiqu_page;
    QPushButton* btn_pageSuivante;
    QLabel* Etiqu_titre;
    QLineEdit* Saisie_titre;
    QLabel* Etiqu_consigne;
    QLineEdit* saisie_consigne;
    QLabel* Etiqu_explic;
    std::array<QLineEdit*, paires_max> saisie_gauche {};
    std::array<QLabel*, paires_max> Etiqu_fleche {};
    std::array<QLineEdit*, paires_max> saisie_droite {};
    QWidget* support_aide;
    QLabel* Etiqu_aide;
    ZoneAide* saisie_aide;
    QCheckBox* Coche_aide;
    std::array<EtiquetteBouton*, 12> btn_car {};
    std::array<Forme*, 12> cadre_car {};

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // editeur.cpp: the controls and their places.
    void construire();
    void construire_menus();
    // Names for a screen reader.
    void nommer_controles();
    void construire_lignes();
    void construire_bas();
    void placer();
    void ouvrir_selon_demande();
    // editeur_pages.cpp
    void montrer_aide(bool montree);
    void gauche_modifiee(int r);
    void appliquer_police();
    void changer_page(int page);
    // The page number shown, and read as "Page 2 sur 10" with each pair box.
    void montrer_numero_page();
    // editeur_fichiers.cpp
    bool abandon_accepte();
    bool nouveau_accepte();
    // An empty exercise under a new name drawn; the name alone for the second.
    void commencer_nouveau();
    void commencer_nouveau_nom();
    QString choisir_fichier(const QString& mode);
    void fixer_titre_fenetre(int caption, const QString& chemin);
    void passer_en_lecture_seule();
    void signaler_lecture(const LectureEditeur& l);
    // Nothing was read: the reason, in a box.
    void refuser_lecture(int caption);
    static int caption_refus(classeur::Erreur e);
    QStringList messages_lecture(const LectureEditeur& l) const;
    // Counts the texts read that are longer than their box holds.
    void compter_coupes(LectureEditeur& l) const;
    // False, after naming them and showing the first, while stored pairs could not be read back.
    bool paires_enregistrables();
    bool lire_choisi(const QString& chemin, bool convertir);
    // Save and Save as are offered when the exercise has a title and a pair.
    void suivre_enregistrement();
    // A block of lines with a tab between two columns, pasted into either box of row r, fills
    // pairs from row r down; false when the text is not such a block (it then pastes as any
    // text).
    bool coller_colonnes(int r, const QString& texte);
    void noter_modification() { modifie_ = true; }

    EtatCommun& etat;
    Hasard hasard;
    bool vue_seule = false;
    bool modifie_ = false;
    // The last file read was a spreadsheet's.
    bool lu_de_tableur = false;
    // The last file read held nothing the editor dropped or converted.
    bool lu_entier = false;
    // The file Save may replace without a question: the one read whole, or the one the
    // teacher agreed to replace. Empty otherwise.
    QString chemin_remplacable;
    // Boxes filled by the program, not typed into.
    bool remplissage = false;
    int police = 0;
    bool gras = true;
    int taille = 0;
    std::array<QString, paires_max> gauche_acceptee;
    // The last text box that had the keys: a special letter chosen by the keys goes there.
    QPointer<QWidget> derniere_boite;
    QActionGroup* groupe_polices;
    QActionGroup* groupe_tailles;
};
