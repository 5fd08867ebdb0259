// Pointer routing to the interface: what makes a click, which target is on top, the pressed and
// disabled tints, sliders, and whether the pointer is over the interface.
#include "engine/InterfaceInput.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::engine {
namespace {

// A 480 x 854 screen with a canvas whose units are pixels.
struct InterfaceInputTest : ::testing::Test {
    // The members below are initialised from one another, in the order scene, canvas node, canvas,
    // so they must stay in this order with the harness first.
    Harness h;
    Scene& scene = h.world.CreateScene("Root");
    Node& canvasNode = scene.CreateRoot("Canvas");
    Canvas& canvas = MakeCanvas(canvasNode, 100);

    static Canvas& MakeCanvas(Node& node, int sortingOrder) {
        Canvas& c = node.AddComponent<Canvas>();
        // Matches the screen size, so one canvas unit is one pixel and tests can use the same
        // numbers for layout and pointer.
        c.referenceResolution = {480, 854};
        c.sortingOrder = sortingOrder;
        return c;
    }

    // A rectangle at (x, y) of size (w, h) in canvas units, lower-left anchored.
    static Node& Panel(Node& parent, const std::string& name, Rect r) {
        Node& node = parent.CreateChild(name);
        auto& rect = node.AddComponent<RectTransform>();
        // With anchors and pivot in the lower-left corner, anchoredPosition is the panel's corner
        // and sizeDelta its size: {100, 100, 200, 20} covers x 100 to 300 and y 100 to 120.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {r.x, r.y};
        rect.sizeDelta = {r.width, r.height};
        // The image is what a pointer hits; it also blocks whatever lies beneath the panel.
        node.AddComponent<Image>();
        return node;
    }

    Button& MakeButton(Node& parent, const std::string& name, Rect r,
                       std::vector<std::string>& log) {
        Button& button = Panel(parent, name, r).AddComponent<Button>();
        // The log is captured by reference and must outlive the button's last click. The name is
        // copied because the parameter is gone once this function returns.
        button.onClick = [&log, name] { log.push_back(name); };
        return button;
    }

    // Queues one event and runs a frame to process it. Press, Move and Release therefore fall in
    // separate frames, and a Tap takes two.
    void Press(Vec2 p) {
        h.world.input().QueuePointerDown(p);
        h.Step();
    }
    void Move(Vec2 p) {
        h.world.input().QueuePointerMove(p);
        h.Step();
    }
    void Release(Vec2 p) {
        h.world.input().QueuePointerUp(p);
        h.Step();
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
};

TEST_F(InterfaceInputTest, ClickIsAPressAndAReleaseOverTheSameButton) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // press, moves..., release
        int clicks;
    };
    // Main covers 100 to 200 on both axes and Other covers 50 to 70, so the first point is in
    // Main, the second in neither and the third in Other.
    const Vec2 in{150, 150};
    const Vec2 out{300, 300};
    const Vec2 other{60, 60};
    for (const Case& c :
         {Case{"inside", {in, in}, 1}, Case{"released outside", {in, out}, 0},
          Case{"pressed outside", {out, in}, 0}, Case{"out and back in", {in, out, in}, 1},
          Case{"released on another button", {in, other}, 0},
          Case{"pressed on another button", {other, in}, 0}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> clicks;
        Node& root = canvasNode.CreateChild("Buttons");
        MakeButton(root, "Main", {100, 100, 100, 100}, clicks);
        MakeButton(root, "Other", {50, 50, 20, 20}, clicks);
        h.Step();
        Press(c.path.front());
        // Stops before the last point, which is kept for the release; a path of two points has no
        // moves at all.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            Move(c.path[i]);
        }
        EXPECT_TRUE(clicks.empty()) << "a click waits for the release";
        Release(c.path.back());
        EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "Main"), c.clicks);
        // The handlers refer to this round's click list, which dies with the loop body. The
        // buttons must also go so that they don't overlap those of the next round.
        root.Destroy();
        h.Step();
    }
}

TEST_F(InterfaceInputTest, TopmostTargetTakesThePress) {
    std::vector<std::string> clicks;
    // Below spans 0 to 200, Above 100 to 300 and the button on the other canvas 0 to 400, so the
    // first tap lies in all three, the second in two and the third in one. Within a canvas the
    // later sibling wins; between canvases the higher sorting order does, here 100 over 50.
    MakeButton(canvasNode, "Below", {0, 0, 200, 200}, clicks);
    MakeButton(canvasNode, "Above", {100, 100, 200, 200}, clicks);
    Node& laterCanvasNode = scene.CreateRoot("Later canvas");
    MakeCanvas(laterCanvasNode, 50);  // drawn first despite coming later in the hierarchy
    MakeButton(laterCanvasNode, "Under both", {0, 0, 400, 400}, clicks);
    h.Step();

    Tap({150, 150});  // Above over Below
    Tap({50, 50});    // only Below over the lower canvas
    Tap({350, 350});  // only the lower canvas
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above", "Below", "Under both"}));
}

TEST_F(InterfaceInputTest, OnlyActiveVisibleTargetsBlockTheButtonsBelow) {
    std::vector<std::string> clicks;
    Button& button = MakeButton(canvasNode, "Button", {0, 0, 200, 200}, clicks);
    Node& cover = Panel(canvasNode, "Cover", {0, 0, 200, 200});
    Image& coverImage = *cover.GetComponent<Image>();
    h.Step();

    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool clicks;
    };
    for (const Case& c : {
             Case{"covered by an image", [] {}, false},
             Case{"cover not a raycast target", [&] { coverImage.raycastTarget = false; }, true},
             Case{"cover hidden", [&] { coverImage.visible = false; }, true},
             Case{"cover inactive", [&] { cover.SetActive(false); }, true},
             Case{"button not interactable",
                  [&] { cover.SetActive(false), button.interactable = false; }, false},
             Case{"button node inactive",
                  [&] { cover.SetActive(false), button.node().SetActive(false); }, false},
         }) {
        SCOPED_TRACE(c.what);
        // Restores whatever an earlier case may have switched off, so the cases don't depend on
        // their order.
        coverImage.raycastTarget = coverImage.visible = true;
        cover.SetActive(true);
        button.interactable = true;
        button.node().SetActive(true);
        c.arrange();
        clicks.clear();
        Tap({100, 100});
        EXPECT_EQ(clicks.size(), c.clicks ? 1u : 0u);
    }
}

TEST_F(InterfaceInputTest, PressOnAChildImageClicksItsButton) {
    std::vector<std::string> clicks;
    Button& button = MakeButton(canvasNode, "Button", {0, 0, 200, 100}, clicks);
    Node& label = Panel(button.node(), "Label background", {20, 20, 50, 50});
    h.Step();
    Tap({30, 30});
    EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
    // Raycast reports the image that was hit, which is the child's. The click still reaches the
    // button because it is looked up from there through the parents.
    EXPECT_EQ(h.world.interfaceInput().Raycast({30, 30}), label.GetComponent<Image>());
}

TEST_F(InterfaceInputTest, ButtonTintsItsImageByState) {
    std::vector<std::string> clicks;
    Button& button = MakeButton(canvasNode, "Button", {0, 0, 100, 100}, clicks);
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.disabledColor = {1, 1, 1, 0.25f};
    Image& image = *button.node().GetComponent<Image>();
    image.color = {1, 0, 0, 1};
    h.Step();
    EXPECT_EQ(image.RenderedColor(), (Color{1, 0, 0, 1}));

    Press({50, 50});
    EXPECT_TRUE(button.IsPressed());
    // The drawn colour is the image's colour times the tint, channel by channel: {1, 0, 0, 1}
    // times {0.5, 0.5, 0.5, 1} gives {0.5, 0, 0, 1}. The image's own colour is left alone.
    EXPECT_EQ(image.RenderedColor(), (Color{0.5f, 0, 0, 1}));
    // Leaving the button while the pointer is held lifts the pressed look, and coming back
    // restores it without a new press.
    Move({150, 50});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(image.tint, button.normalColor);
    Move({50, 50});
    EXPECT_EQ(image.tint, button.pressedColor);
    Release({50, 50});
    EXPECT_EQ(image.tint, button.normalColor);

    button.interactable = false;
    h.Step();
    // The disabled tint changes only alpha: 1 times 0.25.
    EXPECT_EQ(image.RenderedColor(), (Color{1, 0, 0, 0.25f}));
}

TEST_F(InterfaceInputTest, FaultInAClickHandlerIsLoggedAndTheNextClickWorks) {
    h.world.faultPolicy = FaultPolicy::LogAndCarryOn;  // the app's
    LogCapture log;
    int clicks = 0;
    Button& button = Panel(canvasNode, "Faulty", {0, 0, 100, 100}).AddComponent<Button>();
    button.onClick = [&] {
        // Throws on the first click only, so the second tap shows that the button and its input
        // state survived the fault.
        if (++clicks == 1) {
            throw std::runtime_error("boom");
        }
    };
    h.Step();
    Tap({50, 50});
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);
    // The message names the node, the component and the handler, which is how a fault is traced in
    // the log.
    EXPECT_TRUE(log.Contains("Faulty (Button).onClick: boom"));
}

TEST_F(InterfaceInputTest, FaultInAClickHandlerStopsTheFrameUnderTheStopPolicy) {
    Button& button = Panel(canvasNode, "Faulty", {0, 0, 100, 100}).AddComponent<Button>();
    // No fault policy is set here, so this test also pins what the harness uses by default.
    button.onClick = [] { throw std::runtime_error("boom"); };
    h.Step();
    try {
        Tap({50, 50});
        // Reached only if Tap returns normally, in which case the fault never left the frame.
        ADD_FAILURE() << "the click's fault was swallowed";
    } catch (const WorldFault& fault) {
        EXPECT_EQ(std::string(fault.what()), "Exception in Faulty (Button).onClick: boom");
    }
}

TEST_F(InterfaceInputTest, CanvasScaleMapsScreenPixelsToCanvasUnits) {
    canvas.referenceResolution = {960, 1708};  // half a canvas unit per pixel
    std::vector<std::string> clicks;
    MakeButton(canvasNode, "Button", {100, 100, 200, 100}, clicks);  // pixels 50..150, 50..100
    h.Step();
    // The canvas is 960 units wide on 480 pixels, so a pixel spans two units. Pixel (160, 70) is
    // unit (320, 140), past the right edge at 300; pixel (140, 95) is unit (280, 190), inside the
    // button.
    Tap({160, 70});
    Tap({140, 95});
    EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
}

TEST_F(InterfaceInputTest, PointerOverInterfaceFollowsThePointer) {
    Panel(canvasNode, "Bar", {0, 754, 480, 100});
    Node& hidden = Panel(canvasNode, "Hidden", {0, 0, 100, 100});
    hidden.SetActive(false);
    const InterfaceInput& routing = h.world.interfaceInput();

    // The bar covers y 754 to 854, so 800 is over it and 400 is not.
    Press({240, 800});
    EXPECT_TRUE(routing.PointerOverInterface());
    Move({240, 400});
    EXPECT_FALSE(routing.PointerOverInterface());
    // This point lies within the hidden panel, but an inactive node doesn't count as interface.
    Release({50, 50});
    EXPECT_FALSE(routing.PointerOverInterface());
}

TEST_F(InterfaceInputTest, PressBecomesADragBeyondTheThresholdUntilTheNextPress) {
    InterfaceInput& routing = h.world.interfaceInput();
    routing.dragThreshold = 10;
    Press({100, 100});
    // The distance is measured in a straight line from the press point: (6, 8) is exactly 10, and
    // the threshold has to be exceeded. The next move, at distance 11, does so.
    Move({106, 108});  // 10 pixels: still a tap
    EXPECT_FALSE(routing.PointerDragging());
    Move({100, 111});
    EXPECT_TRUE(routing.PointerDragging());
    Release({100, 100});  // back over the press point: it was a drag all the same
    EXPECT_TRUE(routing.PointerDragging());
    // A new press is what clears the drag state; the release keeps it, so code that handles the
    // release can still ask whether it ended a drag.
    Press({300, 300});
    EXPECT_FALSE(routing.PointerDragging());
    Release({300, 340});  // a release far away, in one step, is a drag too
    EXPECT_TRUE(routing.PointerDragging());
}

TEST_F(InterfaceInputTest, ScaledControlIsHitWhereItIsDrawn) {
    std::vector<std::string> log;
    Button& button = MakeButton(canvasNode, "Grow", {100, 100, 100, 100}, log);
    Node& child = Panel(button.node(), "Badge", {50, 50, 50, 50});
    button.node().localScale = {0.5f, 0.5f, 1};  // about the lower-left pivot
    auto* childRect = child.GetComponent<RectTransform>();
    // Layout puts the badge at 150, which is 50 from the button's pivot at 100. Half scale brings
    // that to 25, hence 125, and shrinks its size from 50 to 25.
    EXPECT_EQ(childRect->DrawnRect(), (Rect{125, 125, 25, 25}));
    EXPECT_EQ(childRect->DrawnScale(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(childRect->CanvasRect(), (Rect{150, 150, 50, 50}));  // layout unchanged
    // Inside the laid-out button, 100 to 200, but outside the drawn one, 100 to 150.
    Tap({180, 180});
    EXPECT_TRUE(log.empty());
    Tap({120, 120});
    EXPECT_EQ(log, std::vector<std::string>{"Grow"});
    button.node().localScale = {0, 0, 1};
    // At scale zero nothing is drawn, so even a tap exactly on the pivot must miss.
    Tap({100, 100});
    EXPECT_EQ(log.size(), 1u);
}

// Adds a slider to the base fixture's canvas, with a track from x 100 to 300 and values from 0 to
// 10.
struct SliderTest : InterfaceInputTest {
    Node& track = Panel(canvasNode, "Slider", {100, 100, 200, 20});
    Slider& slider = track.AddComponent<Slider>();
    Node& fill = Panel(track, "Fill", {0, 0, 0, 0});
    Node& handle = Panel(track, "Handle", {0, 0, 10, 10});
    std::vector<float> heard;

    SliderTest() {
        slider.maxValue = 10;
        slider.fillRect = fill.GetComponent<RectTransform>();
        slider.handleRect = handle.GetComponent<RectTransform>();
        // Records the values passed to the callback, so tests can tell a silent change from an
        // announced one.
        slider.onValueChanged = [this](float v) { heard.push_back(v); };
        h.Step();
    }
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrack) {
    Press({150, 110});
    // The share of the track left of the pointer sets the value: (150 - 100) / 200 is 0.25, times
    // 10 is 2.5.
    EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
    Move({250, 500});  // off the track vertically still drags
    EXPECT_FLOAT_EQ(slider.Value(), 7.5f);
    // Beyond the right end the value is held at the maximum.
    Move({900, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 10);
    // The release position counts too: left of the track, it takes the value to 0 and is announced
    // like a move.
    Release({50, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10, 0}));

    // Moves after the release change nothing.
    Move({200, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 0);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider.SetValue(4);
    // 4 of 10 is 0.4 of the track. The fill's right anchor moves there, while both of the handle's
    // horizontal anchors do, so the handle keeps its width.
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.4f);
    EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMin.x, 0.4f);
    EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMax.x, 0.4f);

    // The value is clamped to 10 on this path as well, but the callback stays silent, so only the
    // earlier 4 was heard.
    slider.SetValueWithoutNotify(25);
    EXPECT_FLOAT_EQ(slider.Value(), 10);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1);
    EXPECT_EQ(heard, std::vector<float>{4});
}

TEST_F(SliderTest, IgnoresPressesElsewhereAndWhileNotInteractable) {
    // The drag starts off the track, so passing over it later must not grab the slider.
    Press({50, 50});
    Move({200, 110});
    Release({200, 110});
    slider.interactable = false;
    // This point is mid-track and would set 5 if the slider were interactable.
    Press({200, 110});
    Release({200, 110});
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace kolbrisk::engine
