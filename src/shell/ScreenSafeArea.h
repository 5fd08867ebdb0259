// The part of the screen that no notch or rounded corner covers, as fractions of the screen's
// width and height, for the layouts that must keep their controls inside it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::shell {

// Lives on the root object "ScreenSafeArea"; computed when it is created and again by Refresh,
// when the screen's size changes.
class ScreenSafeArea : public engine::Component {
public:
    static ScreenSafeArea& Get();

    // Scene values: use SafeArea as set here instead of the device's, to try notched layouts.
    bool Override = false;
    engine::Rect SafeArea;  // screen pixels, lower-left origin

    engine::Vec2 Min;        // lower-left corner of the safe area, fractions of the screen
    engine::Vec2 Max{1, 1};  // upper-right corner
    bool Valid = false;      // false when the device reports no usable safe area

    void Awake() override { Refresh(); }
    void Refresh();
};

}  // namespace kolbrisk::shell
