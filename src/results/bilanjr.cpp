#include "bilanjr.h"
#include "common/etat_commun.h"
bilanjr::bilanjr(EtatCommun& e, QWidget* parent) : QDialog(parent), etat(e) {}
