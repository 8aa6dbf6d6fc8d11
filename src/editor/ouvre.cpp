#include "ouvre.h"

#include "common/etat_commun.h"

// Stands in until the file dialog itself is built: it hands back nothing chosen.
ouvre::ouvre(EtatCommun& etat, QWidget* parent)
    : QDialog(parent)
{
    etat.fichier_import.clear();
}
