#include "documents.h"
