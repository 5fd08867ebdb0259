// A low folder's header that reaches up into the high folder.
#pragma once
#include <string>
#include "high/High.h"
