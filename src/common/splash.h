#pragma once
// The start window, shown once over the main window at the end of start-up.
#include <QDialog>

class QLabel;
class QPushButton;
class EtiquetteBouton;
struct EtatCommun;

class splash : public QDialog
{
    Q_OBJECT
public:
    splash(EtatCommun& etat, QWidget* parent = nullptr);

    QLabel* Image1;
    EtiquetteBouton* etiq;
    QPushButton* Btn_Ok;

private:
    EtatCommun& etat;
};

// The pointing-finger cursor of the resources folder (the arrow when the picture is missing).
QCursor curseur_doigt(const EtatCommun& etat);
