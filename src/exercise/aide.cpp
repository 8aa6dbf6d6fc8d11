#include "aide.h"
