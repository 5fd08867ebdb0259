// SDL events to engine input: mouse and first finger as the pointer in pixels from the bottom
// left, SDL's copies of one kind as the other dropped, the back keys, and quitting.
#include "engine/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include "OffscreenWorld.h"
#include "engine/sdl/SdlPlatform.h"

namespace kolbrisk::test {
namespace {

using namespace engine;

// The helpers fill in raw SDL events and hand them straight to the translator, without SDL's event
// queue. Tests call BeginFrame after a group of events and then read the pointer or back key, as
// the state of one frame. The platform is built after the drivers are chosen, and it and the input
// come before the translator that is given them.
struct SdlInputTest : ::testing::Test {
    OffscreenDrivers drivers;
    SdlPlatform platform;  // a 480 x 854 window
    Input input;
    SdlInput sdl{platform.Window(), input, platform};

    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events keep their coordinates in different members of the SDL_Event
        // union, so the type decides which one is filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        }
        sdl.Handle(e);
    }
    // Finger positions are fractions of the window, from 0 to 1 with y downwards, unlike the whole
    // pixels of the mouse.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.touchId = touch;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl.Handle(e);
    }
    void Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        sdl.Handle(e);
    }
};

TEST_F(SdlInputTest, LeftMouseButtonIsThePointerInPixelsFromTheBottom) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerPressed());
    // The y axis is flipped against the window's height: 854 - 20 = 834.
    EXPECT_EQ(input.PointerPosition(), (Vec2{10, 834}));

    Mouse(SDL_MOUSEMOTION, 100, 854);
    // Releasing another button must neither end the left button's press nor move the pointer to
    // (30, 40), so the position below is still that of the motion.
    Mouse(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_RIGHT);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vec2{100, 0}));

    Mouse(SDL_MOUSEBUTTONUP, 100, 854);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerReleased());

    // Presses SDL makes up from touches arrive as touches and are not counted twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    // The left button is already up here, so a press that got through would show.
    input.BeginFrame();
    EXPECT_FALSE(input.PointerPressed());
}

TEST_F(SdlInputTest, FirstFingerIsThePointerAndOthersAreIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerPressed());
    // The first finger gives x = 0.25 * 480 = 120 and y = (1 - 0.75) * 854 = 213.5; the second,
    // put down in the same frame, must not replace it.
    EXPECT_FLOAT_EQ(input.PointerPosition().x, 120);
    EXPECT_FLOAT_EQ(input.PointerPosition().y, 213.5f);

    // Finger 8 moves and lifts while finger 7 stays down, so the pointer has to remain held and
    // follow finger 7 to the window's centre.
    Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vec2{240, 427}));

    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerReleased());

    // Touches made up from the mouse are the mouse's.
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    // Finger 7 has been lifted, so only the touch id can be the reason that this press is dropped.
    input.BeginFrame();
    EXPECT_FALSE(input.PointerPressed());
}

TEST_F(SdlInputTest, EscapeBackspaceAndThePhoneBackKeyAreTheBackKey) {
    for (const SDL_Scancode code :
         {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_AC_BACK}) {
        SCOPED_TRACE(code);
        Key(SDL_KEYDOWN, code);
        input.BeginFrame();
        EXPECT_TRUE(input.BackPressed());
        // A repeat must not count as a new press, or holding the key would go back again and
        // again.
        Key(SDL_KEYDOWN, code, 1);  // held: the key repeats
        input.BeginFrame();
        EXPECT_FALSE(input.BackPressed());
        EXPECT_TRUE(input.BackHeld());
        // Released within each pass, so the next key starts from an idle state.
        Key(SDL_KEYUP, code);
        input.BeginFrame();
        EXPECT_FALSE(input.BackHeld());
    }
    // An ordinary key shows that the back key is chosen by scancode and not by any key press.
    Key(SDL_KEYDOWN, SDL_SCANCODE_A);
    input.BeginFrame();
    EXPECT_FALSE(input.BackPressed());
}

TEST_F(SdlInputTest, ClosingTheWindowAsksToQuit) {
    SDL_Event close{};
    // A close request for one window is a different event from SDL_QUIT, and it has to reach the
    // platform's quit flag too.
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    sdl.Handle(close);
    EXPECT_TRUE(platform.QuitRequested());
}

}  // namespace
}  // namespace kolbrisk::test
