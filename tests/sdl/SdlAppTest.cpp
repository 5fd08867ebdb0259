// The SDL loop: steps with real frame time until quit (from the game, or the window), and the
// screenshot request that writes the frame's pixels as a PNG and quits.
#include "engine/sdl/SdlApp.h"

#include <gtest/gtest.h>

#include <SDL.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>  // reads the PNG back, from libstb-dev

#include <optional>
#include <string>
#include <vector>

#include "OffscreenWorld.h"
#include "TestScene.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace kolbrisk::test {
namespace {

using namespace engine;

// Each test sets up how the run will end (a screenshot request, a component that quits, or a
// queued event), then calls Run, which blocks until then and returns the exit code. Afterwards the
// test reads the PNG, the world's clock or the platform's state. Member order matters: the drivers
// are chosen before the app opens SDL, and the app and storage exist before the world that takes
// them.
struct SdlAppTest : ::testing::Test {
    OffscreenDrivers drivers;
    TempFolder folder;
    SdlApp app;
    Storage storage{folder.Path()};
    Prefs prefs{storage};
    World world{app.platform(), storage, prefs};
};

TEST_F(SdlAppTest, ScreenshotIsTheDrawnFrameWrittenAsPngThenTheAppQuits) {
    TestScene::Build(world.CreateScene("Test"));
    const std::string path = (folder.Path() / "shot.png").string();
    // The delay is in seconds of the world's real time, which is why the clock has to read at
    // least 0.05 after the run.
    app.RequestScreenshot(path, 0.05);
    EXPECT_EQ(app.Run(world), 0);
    EXPECT_GE(world.time().realtimeSinceStartup, 0.05);
    // Run leaves no renderer attached to the world, which outlives the call.
    EXPECT_EQ(world.renderer, nullptr);

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument forces four bytes per pixel whatever the file holds, and the offsets below
    // rely on that.
    unsigned char* png = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(width, 480);
    ASSERT_EQ(height, 854);
    auto pixel = [&](Vec2 worldPoint) {
        int x = 0;
        int y = 0;
        OffscreenWorld::Pixel(world, worldPoint, x, y);
        // PNG rows run from the top while y counts from the bottom, so y = 0 is row 853 of 854.
        const unsigned char* p = png + ((height - 1 - y) * width + x) * 4;
        return SdlScreenshot::Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(pixel(TestScene::RED_CENTRE), TestScene::RED));
    EXPECT_TRUE(Near(pixel(TestScene::EMPTY), SdlRenderer::Settings{}.clearColor));
    EXPECT_TRUE(Near(pixel({2.5f, 4.8f}), TestScene::BAR));
    stbi_image_free(png);
}

TEST_F(SdlAppTest, UnwritableScreenshotFailsTheRun) {
    LogCapture log;
    app.RequestScreenshot("/nonexistent/folder/shot.png", 0);
    EXPECT_EQ(app.Run(world), 1);
    EXPECT_TRUE(log.Contains("Cannot write the screenshot /nonexistent/folder/shot.png"));
}

TEST_F(SdlAppTest, RunsFramesWithRealTimeUntilTheGameQuits) {
    struct QuitOnThirdFrame : Component {
        double largestStep = 0;
        void Update() override {
            largestStep = std::max(largestStep, world().time().deltaTime);
            // The count already includes the current frame during Update, so the first Update sees
            // 1. Quitting lets this frame finish and starts no other, which leaves the count at 3.
            if (world().time().frameCount == 3) {
                world().platform().Quit();
            }
        }
    };
    auto& probe = world.CreateScene("Test").CreateRoot("Probe").AddComponent<QuitOnThirdFrame>();
    EXPECT_EQ(app.Run(world), 0);
    EXPECT_EQ(world.time().frameCount, 3);
    EXPECT_GT(world.time().realtimeSinceStartup, 0);
    EXPECT_GT(probe.largestStep, 0);
    EXPECT_LE(probe.largestStep, Time::MAXIMUM_DELTA_TIME);
}

TEST(SdlAppSteppedTest, SteppedClockGivesEveryFrameItsStepAndShowsEachDrawnFrame) {
    OffscreenDrivers drivers;
    TempFolder folder;
    SdlApp::Options options;
    // A quarter second and its sums are exact in binary, so the times can be compared with ==
    // below.
    options.steppedFrameSeconds = 0.25;
    SdlApp app(options);
    Storage storage{folder.Path()};
    Prefs prefs{storage};
    World world{app.platform(), storage, prefs};
    TestScene::Build(world.CreateScene("Test"));
    std::vector<double> times;
    bool drawn = true;
    // Called within Run once per drawn frame, after the world has stepped, so the first time
    // recorded is 0.25 and not 0.
    app.SetFrameDrawn([&] {
        times.push_back(world.time().time);
        int x = 0;
        int y = 0;
        OffscreenWorld::Pixel(world, TestScene::RED_CENTRE, x, y);
        // One wrong frame keeps this false for the rest of the run.
        drawn =
            drawn && Near(SdlScreenshot::Read(app.platform().Renderer()).At(x, y), TestScene::RED);
        if (times.size() == 4) {
            app.platform().Quit();
        }
    });
    EXPECT_EQ(app.Run(world), 0);
    EXPECT_EQ(times, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(world.time().realtimeSinceStartup, 1.0);
    EXPECT_TRUE(drawn) << "the hook must see the frame's pixels before they are shown";
}

TEST_F(SdlAppTest, ClosingTheWindowEndsTheRunBeforeAnotherFrame) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before Run, which has to handle events before its first step for the frame count to
    // stay 0.
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.Run(world), 0);
    EXPECT_EQ(world.time().frameCount, 0);
    EXPECT_TRUE(app.platform().QuitRequested());
}

// The pixels of the notice's colour, blended over the clear colour, in the row through the
// notice's centre of the PNG at `path`.
int NoticePixelsInRow(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* png = stbi_load(path.c_str(), &width, &height, &channels, 4);
    EXPECT_NE(png, nullptr);
    if (!png) {
        // An unreadable file gives -1, which fails both the "more than 50" and the "exactly 0"
        // check of the callers.
        return -1;
    }
    const Color clear = SdlRenderer::Settings{}.clearColor;
    // Each channel is 0.9 of the notice's colour plus 0.1 of what lies beneath; over black, 0.05
    // would become 0.045, about 11 of 255.
    const Color notice{0.9f * 0.05f + 0.1f * clear.r, 0.9f * 0.05f + 0.1f * clear.g,
                       0.9f * 0.06f + 0.1f * clear.b, 1};
    // Counted from the top: for a height of 854 this is row 751.
    const int row = static_cast<int>(height * 0.88f);
    int count = 0;
    for (int x = 0; x < width; ++x) {
        const unsigned char* p = png + (row * width + x) * 4;
        count += Near({p[0], p[1], p[2], p[3]}, notice, 3) ? 1 : 0;
    }
    stbi_image_free(png);
    return count;
}

// Shares once, on the first frame.
struct ShareOnFirstFrame : Component {
    // Holds one entry per callback, so comparing it with a single true also proves that the
    // callback ran exactly once.
    std::vector<bool> reported;
    void Update() override {
        if (world().time().frameCount == 1) {
            world().platform().Share("My subject", "Some text",
                                     [this](bool shared) { reported.push_back(shared); });
        }
    }
};

TEST_F(SdlAppTest, ShareCopiesToTheClipboardAndShowsANotice) {
    auto& sharer = world.CreateScene("Test").CreateRoot("Sharer").AddComponent<ShareOnFirstFrame>();
    const std::string path = (folder.Path() / "shared.png").string();
    // The share happens on frame 1, and the picture is taken later, while the notice is still up.
    app.RequestScreenshot(path, 0.1);
    ASSERT_EQ(app.Run(world), 0);

    EXPECT_EQ(sharer.reported, std::vector<bool>{true});
    // SDL allocates this copy, and the caller has to release it with SDL_free.
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "My subject\nSome text");
    SDL_free(clipboard);
    EXPECT_GT(NoticePixelsInRow(path), 50) << "the notice is drawn over the frame";
    const std::optional<std::string> notice = app.platform().Notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, SdlPlatform::SHARED_NOTICE);
}

TEST_F(SdlAppTest, NoNoticeWithoutAShare) {
    const std::string path = (folder.Path() / "plain.png").string();
    app.RequestScreenshot(path, 0.05);
    ASSERT_EQ(app.Run(world), 0);
    // The counterpart of the sharing test: a plain frame has no pixel of this colour in the row,
    // so those counted there come from the notice.
    EXPECT_EQ(NoticePixelsInRow(path), 0);
    EXPECT_FALSE(app.platform().Notice());
}

}  // namespace
}  // namespace kolbrisk::test
