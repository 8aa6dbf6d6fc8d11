#include "exercice.h"
#include "common/etat_commun.h"
exercice::exercice(EtatCommun& e, QWidget* parent) : QDialog(parent), etat(e) {}
