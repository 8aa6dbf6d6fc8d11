#include "boite_saisie.h"
