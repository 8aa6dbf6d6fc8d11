#include "ouvrir.h"
