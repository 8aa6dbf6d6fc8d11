#pragma once
#include <QDialog>
struct EtatCommun;
// The exercise window: plays the exercise whose full path is in texte_retour.
class exercice : public QDialog
{
    Q_OBJECT
public:
    exercice(EtatCommun& etat, QWidget* parent = nullptr);
private:
    EtatCommun& etat;
};
