// The still-frame skip: a scene that does not change is drawn once and then counts as still;
// every change a player could see is drawn, motion below a pixel is not; a tween keeps the
// loop awake while it moves; a forced redraw draws an unchanged frame.
#include "engine/IdleRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "engine/headless/Harness.h"

using namespace kolbrisk::engine;

namespace {

class CountingRenderer : public Renderer {
public:
    void Draw(const World&) override { ++draws; }
    int draws = 0;
};

struct IdleRendererTest : ::testing::Test {
    IdleRendererTest() {
        h.world.renderer = &idle;
        sprite.size = {0.9f, 0.9f};
        sprite.color = {0.2f, 0.4f, 0.8f, 1};
        Node& canvasNode = scene.CreateRoot("Canvas");
        canvasNode.AddComponent<Canvas>();
        Node& label = canvasNode.CreateChild("Label");
        label.AddComponent<RectTransform>().sizeDelta = {400, 100};
        text = &label.AddComponent<Text>();
        text->text.assign(1, '0');  // (a string literal trips g++ 12's -Wrestrict)
        text->fontSize = 40;
    }
    // Steps until the screen counts as still; returns the draws that took.
    int Settle() {
        const int before = counter.draws;
        for (int i = 0; i < 100 && !idle.Idle(); ++i) {
            h.Step();
        }
        EXPECT_TRUE(idle.Idle());
        return counter.draws - before;
    }
    // Draws of the one frame after `change`.
    int DrawsAfter(const std::function<void()>& change) {
        Settle();
        const int before = counter.draws;
        change();
        h.Step();
        return counter.draws - before;
    }

    Harness h;
    CountingRenderer counter;
    IdleRenderer idle{counter};
    Scene& scene = h.world.CreateScene("Test");
    Node& tile = scene.CreateRoot("Tile");
    Sprite& sprite = tile.AddComponent<Sprite>();
    Text* text = nullptr;
};

TEST_F(IdleRendererTest, AStillSceneIsDrawnOnceThenCountsAsStill) {
    h.Step();
    EXPECT_EQ(counter.draws, 1);
    EXPECT_FALSE(idle.Idle());
    h.Step(IdleRenderer::STILL_FRAMES_BEFORE_IDLE - 1);
    EXPECT_FALSE(idle.Idle());
    EXPECT_FALSE(idle.Drew());
    h.Step();
    EXPECT_TRUE(idle.Idle());
    h.Step(100);
    EXPECT_EQ(counter.draws, 1);
}

TEST_F(IdleRendererTest, EveryVisibleChangeIsDrawnAndMotionBelowAPixelIsNot) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int draws;
    };
    const Case cases[] = {
        {"a sprite moved a tenth of a cell", [&] { tile.localPosition.x += 0.1f; }, 1},
        {"a sprite moved a thousandth", [&] { tile.localPosition.x += 0.001f; }, 0},
        {"a sprite grown",
         [&] {
             tile.localScale = {1.2f, 1.2f, 1};
         },
         1},
        {"a sprite recoloured", [&] { sprite.color.g = 0.5f; }, 1},
        {"a sprite hidden", [&] { sprite.visible = false; }, 1},
        {"a hidden sprite moved", [&] { tile.localPosition.x += 1; }, 0},
        {"a sprite shown", [&] { sprite.visible = true; }, 1},
        {"brought in front", [&] { tile.localPosition.z -= 1; }, 1},
        {"a canvas text changed", [&] { text->text.assign(1, '1'); }, 1},
        {"a canvas text recoloured", [&] { text->color.a = 0.5f; }, 1},
        {"a canvas text moved",
         [&] { text->node().GetComponent<RectTransform>()->anchoredPosition.y += 20; }, 1},
        {"a canvas node switched off", [&] { text->node().SetActive(false); }, 1},
        {"the same value again",
         [&] {
             tile.localScale = {1.2f, 1.2f, 1};
         },
         0},
        {"the screen resized", [&] { h.platform.SetScreen(600, 900); }, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawsAfter(c.change), c.draws) << c.what;
    }
}

TEST_F(IdleRendererTest, ATweenIsDrawnWhileItMovesAndTheScreenIsStillAfter) {
    Settle();
    const int before = counter.draws;
    // Two cells in a second: more than a pixel every frame.
    DOLocalMove(tile, {2, 0, 0}, 1).SetEase(Ease::Linear);
    int awakeFrames = 0;
    for (int i = 0; i < 60; ++i) {
        h.Step();
        awakeFrames += idle.Idle() ? 0 : 1;
    }
    EXPECT_EQ(awakeFrames, 60);
    EXPECT_GE(counter.draws - before, 59);
    EXPECT_LE(Settle(), 2) << "the tween's last frames, then nothing";
}

TEST_F(IdleRendererTest, AForcedRedrawDrawsAnUnchangedFrameAndAWakeOnlyLeavesStillness) {
    Settle();
    idle.Wake();
    EXPECT_FALSE(idle.Idle());
    EXPECT_EQ(DrawsAfter([&] { idle.Wake(); }), 0);
    EXPECT_EQ(DrawsAfter([&] { idle.ForceRedraw(); }), 1);
    EXPECT_TRUE(idle.Drew());
}

}  // namespace
