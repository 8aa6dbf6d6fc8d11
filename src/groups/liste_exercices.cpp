#include "liste_exercices.h"
