#include "fichier_resultats.h"
