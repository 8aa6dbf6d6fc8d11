#include "ligne_resultat.h"
