// The headless game as the tools and the score service's check run it: a fault inside the game
// ends the run at once with its message, where the shown game would log it and play on.
#include <gtest/gtest.h>

#include <string>

#include "engine/Fault.h"
#include "scenes/GameSettings.h"
#include "scenes/HeadlessGame.h"

namespace kolbrisk::scenes {
namespace {

TEST(HeadlessGameTest, AFaultInAComponentStopsTheRunWithItsMessage) {
    GameSettings settings;
    settings.points = 7;  // the combo row cannot make groups of three of it
    try {
        HeadlessGame game(settings);
        ADD_FAILURE() << "the game played on without its combo row";
    } catch (const engine::WorldFault& fault) {
        EXPECT_EQ(std::string(fault.what()),
                  "Exception in BarrierPoints (BarrierPoints).Start: Combo points must be a "
                  "positive multiple of their group size");
    }
}

}  // namespace
}  // namespace kolbrisk::scenes
