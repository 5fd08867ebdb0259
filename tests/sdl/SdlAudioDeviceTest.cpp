// The sound device: pulls from the mixer on SDL's audio thread when it opens, and when it
// cannot open says so once and leaves the clock to game time.
#include "engine/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "OffscreenWorld.h"
#include "engine/Log.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::test {
namespace {

using namespace engine;

// Sets SDL_AUDIODRIVER for the scope of a test.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            _old = old;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        _old ? setenv("SDL_AUDIODRIVER", _old->c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> _old;
};

TEST(SdlAudioDeviceTest, OpenDeviceDrivesTheClockFromItsThread) {
    AudioDriver driver("dummy");
    Harness h;
    {
        SdlAudioDevice device(h.world.audio());
        ASSERT_TRUE(device.IsOpen());
        EXPECT_TRUE(h.world.audio().DeviceAttached());
        // Waits for SDL's thread to pull a buffer; the limit guards a hung test only.
        for (int i = 0; i < 500 && h.world.audio().Time() == 0; ++i) {
            SDL_Delay(10);
        }
        EXPECT_GT(h.world.audio().Time(), 0);
    }
    EXPECT_FALSE(h.world.audio().DeviceAttached());
}

TEST(SdlAudioDeviceTest, WithoutADeviceTheGamePlaysOnSilentOnGameTime) {
    AudioDriver driver("no-such-driver");
    LogCapture log;
    Harness h;
    SdlAudioDevice device(h.world.audio());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(h.world.audio().DeviceAttached());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("playing silent"));

    h.Step(30);
    EXPECT_NEAR(h.world.audio().Time(), 0.5, 1e-4);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace kolbrisk::test
