#include "choix_elv.h"
