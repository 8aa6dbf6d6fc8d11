#include "donne.h"
