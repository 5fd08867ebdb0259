/*
 * Start reads and overwrites the shared drag threshold, so running it twice on a dense screen
 * would scale it twice.
 */
#include "shell/DragThresholdRecalculator.h"

#include <algorithm>
#include <cmath>

#include "engine/InterfaceInput.h"
#include "engine/Platform.h"
#include "engine/World.h"

namespace kolbrisk::shell {

int DragThresholdRecalculator::Recalculated(int threshold, float dpi) {
    // A threshold of 10 becomes 20 at 320 dpi; at 120 dpi 7.5 is cut to 7 and the maximum restores
    // 10.
    const double scaled = std::trunc(static_cast<double>(dpi) * threshold / 160.0);
    return std::max(threshold, static_cast<int>(scaled));
}

void DragThresholdRecalculator::Start() {
    engine::InterfaceInput& input = world().interfaceInput();
    input.dragThreshold = Recalculated(input.dragThreshold, world().platform().Dpi());
}

}  // namespace kolbrisk::shell
