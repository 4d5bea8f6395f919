#include "PrinteryTestSupport.h"
