#include "bilan.h"
#include "common/etat_commun.h"
bilan::bilan(EtatCommun& e, QWidget* parent) : QDialog(parent), etat(e) {}
