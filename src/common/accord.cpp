#include "accord.h"
