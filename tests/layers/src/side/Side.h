// A library of its own on the low one, which it may include.
#pragma once
#include "low/Low.h"
