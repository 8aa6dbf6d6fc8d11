/*
 * Every pupil password is accepted unchecked; choosing and playing does nothing.
 */
#include "route.h"
#include "common/etat_commun.h"
MotPasseEleve verifier_mot_passe_eleve(EtatCommun&, QWidget*, QString&) { return MotPasseEleve::Accepte; }
void choisir_et_jouer(EtatCommun&, QWidget*) {}
