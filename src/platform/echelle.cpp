#include "echelle.h"
