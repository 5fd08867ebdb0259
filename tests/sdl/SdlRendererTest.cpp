// The SDL renderer, drawn offscreen with the software renderer and read back pixel by pixel:
// colours, blending, depth and sorting order, transforms, rounded anti-aliased corners, what is
// left out, world and interface texts, the interface over the world, and the text cache.
#include "engine/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "OffscreenWorld.h"
#include "TestScene.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

namespace kolbrisk::test {
namespace {

using namespace engine;

// Each test puts nodes into an offscreen world, lets Frame() draw them into a screenshot and
// compares single pixels, or the bounds of the bright ones, with what it expects. World items are
// mostly probed through At, which maps a world point to its pixel; canvas items are read by pixel
// directly, since the canvases here have one unit per pixel. A change to a node shows only in a
// screenshot taken after it, so tests that vary a node draw again each time.
constexpr Color CLEAR = SdlRenderer::Settings{}.clearColor;
constexpr Color WHITE{1, 1, 1, 1};

struct SdlRendererTest : ::testing::Test {
    OffscreenWorld o;

    // The point is mapped by the world as it is now, not as it was when the shot was drawn, so the
    // camera must not move between the two.
    SdlScreenshot::Rgba At(const SdlScreenshot& shot, Vec2 worldPoint) const {
        int x = 0;
        int y = 0;
        OffscreenWorld::Pixel(o.world, worldPoint, x, y);
        return shot.At(x, y);
    }

    // Pixels of the rectangle (screen pixels, origin lower left) brighter than `level` on every
    // channel.
    static int BrightPixels(const SdlScreenshot& shot, Rect r, int level = 128) {
        int count = 0;
        // The upper edges are left out: {170, 45, 140, 60} covers columns 170 to 309 and rows 45
        // to 104. Nothing is clipped here, so the caller keeps the rectangle inside the shot.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                const auto p = shot.At(x, y);
                count += p.r > level && p.g > level && p.b > level;
            }
        }
        return count;
    }

    // The leftmost and rightmost columns, and lowest and highest rows, holding a bright pixel.
    static Rect BrightBounds(const SdlScreenshot& shot) {
        // The bounds start inside out, so the first bright pixel sets all four. Without one they
        // stay so and the result has a negative size: for a shot 480 wide, -1 - 480 + 1 = -480.
        int x0 = shot.Width(), y0 = shot.Height(), x1 = -1, y1 = -1;
        for (int y = 0; y < shot.Height(); ++y) {
            for (int x = 0; x < shot.Width(); ++x) {
                const auto p = shot.At(x, y);
                if (p.r > 128 && p.g > 128 && p.b > 128) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        }
        return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                static_cast<float>(y1 - y0 + 1)};
    }

    Node& CanvasNode(int sortingOrder = 100) {
        Node& node = o.scene.CreateRoot("Canvas");
        auto& canvas = node.AddComponent<Canvas>();
        canvas.referenceResolution = {480, 854};  // one canvas unit per pixel
        canvas.sortingOrder = sortingOrder;
        return node;
    }

    static Node& RectNode(Node& parent, Rect r) {
        Node& node = parent.CreateChild("Rect");
        auto& rect = node.AddComponent<RectTransform>();
        // With both anchors and the pivot in the lower left corner, the position is an offset from
        // the parent's lower left corner and sizeDelta is the whole size.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {r.x, r.y};
        rect.sizeDelta = {r.width, r.height};
        return node;
    }

    static Image& ImageAt(Node& parent, Rect r, Color color) {
        Image& image = RectNode(parent, r).AddComponent<Image>();
        image.color = color;
        return image;
    }

    static Text& TextOn(Node& node, const std::string& value, float size) {
        Text& text = node.AddComponent<Text>();
        text.text = value;
        text.fontSize = size;
        text.color = WHITE;
        return text;
    }
};

TEST_F(SdlRendererTest, TestSceneShowsItsColoursWhereTheyBelong) {
    TestScene::Build(o.scene);
    const SdlScreenshot shot = o.Frame();
    ASSERT_EQ(shot.Width(), 480);
    ASSERT_EQ(shot.Height(), 854);

    EXPECT_TRUE(Near(At(shot, TestScene::RED_CENTRE), TestScene::RED));
    EXPECT_TRUE(Near(At(shot, TestScene::GREEN_ONLY), TestScene::GREEN)) << "nearer in front";
    EXPECT_TRUE(Near(At(shot, TestScene::BLUE_ONLY), TestScene::BLUE));
    EXPECT_TRUE(Near(At(shot, TestScene::EMPTY), CLEAR));
    EXPECT_TRUE(Near(shot.At(2, 2), CLEAR));
    EXPECT_TRUE(Near(shot.At(240, 814), TestScene::BAR)) << Describe(shot.At(240, 814));
    // The bar's dark score text and the button's white label mark their rectangles.
    int dark = 0;
    // Row 814 is the middle of the bar, 774 + 80 / 2. The bar's red is 0.95 x 255, about 242, and
    // the text's about 25, so a red below 100 marks a glyph.
    for (int x = 16; x < 240; ++x) {
        dark += shot.At(x, 814).r < 100;
    }
    EXPECT_GT(dark, 10);
    // The area lies inside the button, whose green has a red channel of about 51, so the white
    // label alone can pass 200.
    EXPECT_GT(BrightPixels(shot, {170, 45, 140, 60}, 200), 50);
}

TEST_F(SdlRendererTest, TranslucentSpritesBlendOverWhatIsBelow) {
    o.SpriteAt({0, 0, 0}, {2, 2}, {1, 1, 1, 0.5f});
    o.SpriteAt({0, 0, 0}, {0.5f, 0.5f}, {1, 0, 0, 0.5f}, 1);
    const SdlScreenshot shot = o.Frame();
    const Color half = Lerp(CLEAR, WHITE, 0.5f);
    EXPECT_TRUE(Near(At(shot, {0.8f, 0}), half)) << Describe(At(shot, {0.8f, 0}));
    // The red sprite is mixed with the result of the first blend, not with the background, so one
    // Lerp is nested in the other. Its green, for example, is half of what the white sprite left.
    EXPECT_TRUE(Near(At(shot, {0, 0}), Lerp(half, Color{1, 0, 0, 1}, 0.5f)))
        << Describe(At(shot, {0, 0}));
}

TEST_F(SdlRendererTest, SortingOrderComesFirstThenTheFartherIsDrawnFirst) {
    struct Case {
        const char* what;
        int firstOrder;
        float firstZ;
        int secondOrder;
        float secondZ;
        bool firstOnTop;
    };
    // A smaller z is nearer. Depth counts only between equal orders: in the first row z 5 is
    // farther than z -5, yet order 1 puts it on top.
    for (const Case& c : {Case{"higher order over nearer", 1, 5, 0, -5, true},
                          Case{"lower order under farther", 0, -5, 1, 5, false},
                          Case{"same order: nearer on top", 0, -1, 0, 1, true},
                          Case{"same order: farther below", 0, 1, 0, -1, false},
                          Case{"all equal: later on top", 0, 0, 0, 0, false}}) {
        SCOPED_TRACE(c.what);
        Node& first = o.SpriteAt({0, 0, c.firstZ}, {1, 1}, {1, 0, 0, 1}, c.firstOrder);
        Node& second = o.SpriteAt({0, 0, c.secondZ}, {1, 1}, {0, 0, 1, 1}, c.secondOrder);
        const SdlScreenshot shot = o.Frame();
        EXPECT_TRUE(Near(At(shot, {0, 0}), c.firstOnTop ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}));
        first.Destroy();
        second.Destroy();
        // Each pair sits at the origin, where a leftover sprite could cover the next one; this
        // frame runs without the pair before the next case adds its own.
        o.Frame();
    }
}

TEST_F(SdlRendererTest, WorldScaleAndTheCameraPlaceSprites) {
    Node& parent = o.scene.CreateRoot("Parent");
    parent.localPosition = {3, 1, 0};
    parent.localScale = {2, 0.5f, 1};
    Node& child = parent.CreateChild("Child");
    child.localPosition = {0.5f, 0, 0};          // world x 4
    child.AddComponent<Sprite>().size = {1, 2};  // world 2 x 1
    // The view is about 480 / 85 = 5.6 units wide, so a camera at x 0 would show nothing beyond x
    // 2.8, while the sprite spans x 3 to 5.
    o.world.camera().position = {3, 0};

    const SdlScreenshot shot = o.Frame();
    // The sprite covers x 3 to 5 and y 0.5 to 1.5. These points are its middle and two opposite
    // corners, 0.05 units or about 4 pixels inside; the next loop's lie 0.1 outside.
    for (const Vec2 p : {Vec2{4, 1}, Vec2{3.05f, 1.45f}, Vec2{4.95f, 0.55f}}) {
        EXPECT_TRUE(Near(At(shot, p), WHITE)) << p.x << ", " << p.y;
    }
    for (const Vec2 p : {Vec2{2.9f, 1}, Vec2{5.1f, 1}, Vec2{4, 1.6f}, Vec2{4, 0.4f}}) {
        EXPECT_TRUE(Near(At(shot, p), CLEAR)) << p.x << ", " << p.y;
    }
}

TEST_F(SdlRendererTest, RoundedCornersAreCutAndTheirEdgesSmooth) {
    // 4 x 4 units with a radius of a quarter of the side: one unit, about 85 pixels.
    o.SpriteAt({0, 0, 0}, {4, 4}, WHITE, 0, 0.25f);
    const SdlScreenshot shot = o.Frame();
    // The arc's centre is (-1, 1) and its radius 1. This point is 0.95 x 1.41, about 1.34, away
    // from it and so cut; (-1.3, 1.3) is 0.42 away and stays.
    EXPECT_TRUE(Near(At(shot, {-1.95f, 1.95f}), CLEAR)) << "the corner itself is cut away";
    EXPECT_TRUE(Near(At(shot, {-1.95f, 0}), WHITE)) << "the straight edge is not";
    EXPECT_TRUE(Near(At(shot, {-1.3f, 1.3f}), WHITE)) << "inside the arc";

    // Along the arc, between a corner's full and empty pixels, lie partly covered ones.
    int x = 0;
    int y = 0;
    OffscreenWorld::Pixel(o.world, {-2, 1.5f}, x, y);
    int partial = 0;
    // On the row y = 1.5 the arc crosses at x = -1 - sqrt(1 - 0.25), about -1.87, some 11 pixels
    // right of the start, so 40 pixels run from the background well into the white.
    for (int i = 0; i < 40; ++i) {
        const auto p = shot.At(x + i, y);
        partial += p.r > CLEAR.r * 255 + 20 && p.r < 235;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 4) << "an edge, not a blur";
}

TEST_F(SdlRendererTest, InactiveHiddenDisabledAndDestroyedItemsAreLeftOut) {
    struct Case {
        const char* what;
        std::function<void(Node&)> hide;
    };
    for (const Case& c :
         {Case{"inactive node", [](Node& n) { n.SetActive(false); }},
          Case{"inactive parent", [](Node& n) { n.Parent()->SetActive(false); }},
          Case{"invisible sprite", [](Node& n) { n.GetComponent<Sprite>()->visible = false; }},
          Case{"disabled sprite", [](Node& n) { n.GetComponent<Sprite>()->enabled = false; }},
          Case{"destroyed node", [](Node& n) { n.Destroy(); }}, Case{"zero scale", [](Node& n) {
                                                                         n.localScale = {0, 0, 1};
                                                                     }}}) {
        SCOPED_TRACE(c.what);
        Node& parent = o.scene.CreateRoot("Parent");
        Node& node = parent.CreateChild("Sprite");
        node.AddComponent<Sprite>().size = {2, 2};
        // The sprite must be seen first, so that the clear pixel afterwards is due to hide and not
        // to a sprite that never showed.
        EXPECT_TRUE(Near(At(o.Frame(), {0, 0}), WHITE));
        c.hide(node);
        EXPECT_TRUE(Near(At(o.Frame(), {0, 0}), CLEAR));
        // Only the parent is used here: in one case node has been destroyed and a frame drawn
        // since.
        parent.Destroy();
    }
}

TEST_F(SdlRendererTest, WorldTextIsDrawnAtItsNodeByItsAlignment) {
    Node& node = o.scene.CreateRoot("Label");
    Text& text = TextOn(node, "8888", 1);
    for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        text.align = align;
        const Rect r = BrightBounds(o.Frame());
        SCOPED_TRACE(static_cast<int>(align));
        ASSERT_GT(r.width, 100);  // four digits a unit (85 pixels) high
        const float centreX = r.x + r.width / 2;
        if (align == TextAlign::Left) {
            // The node is at column 240, the middle of the screen. Left-aligned text starts there
            // and right-aligned text ends there; 12 pixels allow for the blank beside a digit.
            EXPECT_NEAR(r.x, 240, 12);
        } else if (align == TextAlign::Center) {
            EXPECT_NEAR(centreX, 240, 3);
        } else {
            EXPECT_NEAR(r.x + r.width, 240, 12);
        }
        EXPECT_NEAR(r.y + r.height / 2, 427, 6) << "centred on the node vertically";
        EXPECT_NEAR(r.height, 62, 8) << "digits of a font one unit high";
    }

    // Bold is heavier, and the node's scale sizes the text.
    text.align = TextAlign::Center;
    const int regular = BrightPixels(o.Frame(), {0, 0, 480, 854});
    text.bold = true;
    const int bold = BrightPixels(o.Frame(), {0, 0, 480, 854});
    EXPECT_GT(bold, regular * 1.2);
    node.localScale = {0.5f, 0.5f, 1};
    EXPECT_NEAR(BrightBounds(o.Frame()).height, 31, 5);
}

TEST_F(SdlRendererTest, InterfaceDrawsOverTheWorldByCanvasOrderThenHierarchy) {
    o.SpriteAt({0, 0, -10}, {5, 9}, {0, 0, 1, 1}, 1000);  // in front of all the world
    Node& upper = CanvasNode(200);
    Node& lower = CanvasNode(100);  // later in the hierarchy, drawn first
    ImageAt(lower, {0, 0, 300, 300}, {1, 0, 0, 1});
    ImageAt(upper, {100, 100, 300, 300}, {0, 1, 0, 1});
    ImageAt(upper, {150, 150, 50, 50}, {1, 1, 0, 1});  // a later sibling: on top
    Image& tinted = ImageAt(lower, {0, 500, 100, 100}, {1, 1, 1, 1});
    tinted.tint = {0.5f, 0.5f, 0.5f, 1};

    const SdlScreenshot shot = o.Frame();
    EXPECT_TRUE(Near(shot.At(50, 50), {1, 0, 0, 1}));
    // Both large images cover this pixel. By hierarchy alone the red one, whose canvas was created
    // later, would be on top; order 200 against 100 puts green there.
    EXPECT_TRUE(Near(shot.At(120, 120), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(shot.At(175, 175), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(shot.At(400, 700), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(shot.At(50, 550), {0.5f, 0.5f, 0.5f, 1})) << Describe(shot.At(50, 550));
}

TEST_F(SdlRendererTest, InterfaceTextIsAlignedInItsRectangleAndBrokenAtNewLines) {
    Node& canvas = CanvasNode();
    Node& box = RectNode(canvas, {40, 300, 400, 200});
    Text& text = TextOn(box, "Hello", 40);
    struct Case {
        TextAlign align;
        float left;
        float right;
    };
    for (const Case c : {Case{TextAlign::Left, 40, -1}, Case{TextAlign::Right, -1, 440}}) {
        text.align = c.align;
        const Rect r = BrightBounds(o.Frame());
        if (c.left >= 0) {
            EXPECT_NEAR(r.x, c.left, 6);
        } else {
            EXPECT_NEAR(r.x + r.width, c.right, 6);
        }
        EXPECT_NEAR(r.y + r.height / 2, 400, 6);
    }

    text.align = TextAlign::Center;
    const Rect one = BrightBounds(o.Frame());
    text.text = "Hello\nHello";
    const Rect two = BrightBounds(o.Frame());
    EXPECT_NEAR(two.width, one.width, 1) << "the lines are laid out, not run together";
    // The second line adds one line step to the height, which must be over 35 pixels at size 40;
    // run together, the words would widen the bounds instead.
    EXPECT_GT(two.height, one.height + 35);
    EXPECT_NEAR(two.y + two.height / 2, 400, 6) << "the block stays centred";
}

TEST_F(SdlRendererTest, TextsInUseStayCachedAndUnusedOnesAreFreed) {
    Text& text = TextOn(o.scene.CreateRoot("Label"), "steady", 0.5f);
    for (int i = 0; i < 30; ++i) {
        o.Frame();
    }
    EXPECT_EQ(o.renderer.CachedTextCount(), 1u);

    // A changing text keeps only its recent renderings.
    for (int i = 0; i < 50; ++i) {
        text.text = std::to_string(i);
        o.Frame();
    }
    // One entry for the current frame and one for each frame within the limit. The check tells
    // something only while EVICT_AFTER_FRAMES is below 50, the number of changes.
    EXPECT_LE(o.renderer.CachedTextCount(), SdlTextCache::EVICT_AFTER_FRAMES + 1u);

    text.visible = false;
    // A hidden text is not drawn, so nothing renews its entry. The loop runs EVICT_AFTER_FRAMES +
    // 2 times, enough for the last entry to pass the limit.
    for (int i = 0; i <= SdlTextCache::EVICT_AFTER_FRAMES + 1; ++i) {
        o.Frame();
    }
    EXPECT_EQ(o.renderer.CachedTextCount(), 0u);
}

TEST(SdlRendererFontTest, MissingFontFolderFallsBackToTheSystemFonts) {
    // The folder is given when the world is built, hence no fixture. The machine running this must
    // have system fonts.
    OffscreenWorld o({.fontFolder = "/nonexistent/fonts"});
    EXPECT_TRUE(o.renderer.HasFonts());
}

}  // namespace
}  // namespace kolbrisk::test
