// A place in the game scene for recording a trailer; it does nothing yet.
#pragma once

#include "engine/Component.h"

namespace kolbrisk::solver {

class TrailerRecorder : public engine::Component {};

}  // namespace kolbrisk::solver
