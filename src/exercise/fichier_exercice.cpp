#include "fichier_exercice.h"
