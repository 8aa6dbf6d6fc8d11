#pragma once
#include <QDialog>
struct EtatCommun;
// Results window of the selected pupil (nom_eleve, fichier_resultats).
class bilan : public QDialog
{
    Q_OBJECT
public:
    bilan(EtatCommun& etat, QWidget* parent = nullptr);
private:
    EtatCommun& etat;
};
