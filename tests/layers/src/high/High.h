// A high folder's header: a declared library is fine, an undeclared one is not.
#pragma once
#include "low/Low.h"
  #  include "side/Side.h"
