#include "groupe.h"
