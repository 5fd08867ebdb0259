// A high folder's header: a lower folder is fine, a folder standing apart is not.
#pragma once
#include "low/Low.h"
  #  include "side/Side.h"
