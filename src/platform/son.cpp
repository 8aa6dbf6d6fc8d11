#include "son.h"
