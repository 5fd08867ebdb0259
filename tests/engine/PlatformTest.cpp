// The headless platform: the safe area and its override, and requests kept for tests to read.
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kolbrisk::engine {
namespace {

TEST(PlatformTest, SafeAreaIsTheScreenUntilOverridden) {
    HeadlessPlatform platform(400, 800);
    EXPECT_EQ(platform.SafeArea(), (Rect{0, 0, 400, 800}));
    // Without an override the safe area follows the screen size instead of keeping the one from
    // construction.
    platform.SetScreen(300, 600);
    EXPECT_EQ(platform.SafeArea(), (Rect{0, 0, 300, 600}));

    // Leaves 40 units free at both ends: 40 + 520 is 560 of the 600.
    platform.SetSafeAreaOverride({0, 40, 300, 520});
    EXPECT_EQ(platform.SafeArea(), (Rect{0, 40, 300, 520}));
}

TEST(PlatformTest, SharesAreRecordedAndReportTheConfiguredOutcome) {
    HeadlessPlatform platform;
    std::vector<bool> outcomes;
    platform.Share("Kolbrisk", "first", [&](bool shared) { outcomes.push_back(shared); });
    // Read when a share is made, so the first call has already reported true. A failing share is
    // still recorded.
    platform.shareSucceeds = false;
    platform.Share("Kolbrisk", "second", [&](bool shared) { outcomes.push_back(shared); });
    platform.OpenUrl("https://example.org/a");

    ASSERT_EQ(platform.shared.size(), 2u);
    EXPECT_EQ(platform.shared[1].subject, "Kolbrisk");
    EXPECT_EQ(platform.shared[1].text, "second");
    // Both callbacks have run by now, without any frame being stepped.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    EXPECT_EQ(platform.openedUrls, (std::vector<std::string>{"https://example.org/a"}));
}

TEST(PlatformTest, VersionFrameRateAndQuit) {
    HeadlessPlatform platform;
    EXPECT_EQ(platform.Version(), KOLBRISK_VERSION);
    EXPECT_FALSE(platform.Version().empty());
    platform.SetTargetFrameRate(30);
    EXPECT_EQ(platform.TargetFrameRate(), 30);
    EXPECT_FALSE(platform.QuitRequested());
    platform.Quit();
    EXPECT_TRUE(platform.QuitRequested());
}

TEST(PlatformTest, RandomBelowStaysInRangeAndRejectsEmptyRanges) {
    HeadlessPlatform platform;
    bool sawTop = false;
    // With three equally likely values, the chance that 1000 draws all miss the top one is
    // negligible, so a failure points to a bound that is off by one.
    for (int i = 0; i < 1000; ++i) {
        int value = platform.RandomBelow(3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        sawTop = sawTop || value == 2;
    }
    EXPECT_TRUE(sawTop);
    // The bound is exclusive: below 1 there is only 0, and below 0 there is nothing to return,
    // hence the exception.
    EXPECT_EQ(platform.RandomBelow(1), 0);
    EXPECT_THROW(platform.RandomBelow(0), std::invalid_argument);
}

}  // namespace
}  // namespace kolbrisk::engine
