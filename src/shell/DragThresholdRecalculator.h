// Scales the interface's touch drag threshold to the screen density once, when its scene
// starts: the configured threshold is meant for a 160 dpi screen, and denser screens need more
// pixels for the same finger movement.
#pragma once

#include "engine/Component.h"

namespace kolbrisk::shell {

class DragThresholdRecalculator : public engine::Component {
public:
    // max(threshold, the integer part of dpi × threshold / 160): it grows, never shrinks.
    static int Recalculated(int threshold, float dpi);

    void Start() override;
};

}  // namespace kolbrisk::shell
