#include "controles.h"
