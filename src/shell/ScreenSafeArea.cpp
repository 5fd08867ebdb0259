/*
 * Turns the safe area from screen pixels into fractions of the screen that layouts can use as
 * anchors. Refresh takes the rectangle from the platform unless Override is set. Min and Max
 * describe the current area only while Valid is true.
 */
#include "shell/ScreenSafeArea.h"

#include <cmath>

#include "engine/Platform.h"
#include "engine/Service.h"

namespace kolbrisk::shell {

ScreenSafeArea& ScreenSafeArea::Get() {
    return engine::GetService<ScreenSafeArea>("ScreenSafeArea");
}

void ScreenSafeArea::Refresh() {
    const engine::Platform& platform = world().platform();
    if (!Override) {
        SafeArea = platform.SafeArea();
    }
    const engine::Rect& area = SafeArea;
    const auto width = static_cast<float>(platform.ScreenWidth());
    const auto height = static_cast<float>(platform.ScreenHeight());
    // A screen without a size has no fractions either.
    Valid = !std::isnan(area.x) && !std::isnan(area.y) && !std::isnan(area.width) &&
            !std::isnan(area.height) && width > 0 && height > 0;
    if (!Valid) {
        // Min and Max keep their earlier values here.
        return;
    }
    // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives Min (0, 0.05) and Max
    // (1, 0.95).
    Min = {area.x / width, area.y / height};
    Max = {(area.x + area.width) / width, (area.y + area.height) / height};
}

}  // namespace kolbrisk::shell
