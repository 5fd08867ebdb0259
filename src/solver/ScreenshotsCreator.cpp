// The store screenshot schedule and the file names.
#include "solver/ScreenshotsCreator.h"

#include "engine/DevPause.h"
#include "engine/Platform.h"
#include "engine/Service.h"
#include "engine/World.h"

namespace kolbrisk::solver {

namespace {
constexpr int SHOT_TURN_STARTS[] = {20, 37, 50};
constexpr int ADVANCE_SHOTS_AFTER = 20;  // turn starts; earlier boards look too empty
constexpr int LAST_SHOT = 50;
constexpr int FRAMES_AFTER_ADVANCE = 35;  // the burst and the removal are under way by then
}  // namespace

ScreenshotsCreator* ScreenshotsCreator::Find() {
    return engine::FindService<ScreenshotsCreator>(NODE);
}

void ScreenshotsCreator::OnNewTurn() {
    _turnStarts += 1;
    for (int shot : SHOT_TURN_STARTS) {
        if (_turnStarts == shot) {
            Save();
        }
    }
    if (_turnStarts > LAST_SHOT) {
        engine::RequestDevPause();  // the set is complete
    }
}

void ScreenshotsCreator::OnAdvance() {
    if (_turnStarts > ADVANCE_SHOTS_AFTER) {
        _framesToAdvanceShot = FRAMES_AFTER_ADVANCE;
    }
}

void ScreenshotsCreator::Update() {
    if (_framesToAdvanceShot > 0 && --_framesToAdvanceShot == 0) {
        Save();
    }
}

std::string ScreenshotsCreator::ScreenshotPath(int number) const {
    const engine::Platform& platform = world().platform();
    return folder + "/" + std::to_string(platform.ScreenWidth()) + "x" +
           std::to_string(platform.ScreenHeight()) + "_screenshot_" + std::to_string(number) +
           ".png";
}

void ScreenshotsCreator::Save() {
    _screenshots += 1;
    if (capture) {
        capture(ScreenshotPath(_screenshots));
    }
}

}  // namespace kolbrisk::solver
