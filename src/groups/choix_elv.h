#pragma once
// The main window: full screen, the title strip with the logo, and the names panel where a
// group and a pupil are chosen. Its start-up is the program's start-up.
#include <QWidget>

class QLabel;
class EtiquetteBouton;
class LigneConseil;
struct EtatCommun;

class Choix_elv : public QWidget
{
    Q_OBJECT
public:
    explicit Choix_elv(EtatCommun& etat, QWidget* parent = nullptr);
    ~Choix_elv() override;

    // Start-up from the program's folder up to the window shown; false when the program
    // cannot go on (its message has been shown).
    bool demarrer(const QString& dossier_programme);
    // The start window, shown modally once start-up is over.
    void montrer_splash();
    // Quit: the daily report when the print log exists, then the window closes.
    void quitter();
    // The About box of the logo.
    void a_propos();

    QWidget* support_titre;
    QLabel* Etiqu_titre[2];
    EtiquetteBouton* dessin_logo;
    QWidget* support_noms;
    QLabel* Etiqu_conseil;
    EtiquetteBouton* btn_quitter;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void construire_titre();
    void construire_noms();
    void placer_panneaux();
    // Keys seen by the window before its controls; true when the key was used.
    bool touche(int code);

    EtatCommun& etat;
    LigneConseil* conseil;
};
