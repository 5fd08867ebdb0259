#include "scenes/RootAdverts.h"

#include "ads/AdProvider.h"
#include "ads/HouseInterstitial.h"
#include "ads/InterstitialAdDisplayer.h"
#include "ads/InterstitialBackground.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "scenes/Interface.h"
#include "shell/ScaleToFit.h"

namespace kolbrisk::scenes {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Above every content scene's canvas (they draw at the default 100): the backdrop under the
// advert, the advert over everything.
constexpr int BACKDROP_ORDER = 900;
constexpr int ADVERT_ORDER = 1000;
constexpr float BACKDROP_FADE_SECONDS = 0.3f;

constexpr Vec2 MIDDLE{0.5f, 0.5f};
// Anchors count y from the bottom, so an offset from TOP is negative to go down and one from
// BOTTOM positive to go up.
constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};

// Sizes and offsets under these canvases are in units of a 1080 by 1920 screen, not in device
// pixels.
Node& MakeCanvas(engine::Scene& scene, const char* name, int order) {
    Node& node = scene.CreateRoot(name);
    auto& canvas = node.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1080, 1920};
    canvas.sortingOrder = order;
    return node;
}

// A merge of three equal tiles into the next number: what the game is, in one line.
void BuildMergeRow(Node& card) {
    struct Tile {
        const char* number;
        Color color;
        float x;
    };
    constexpr Color ONE{0.306f, 0.608f, 0.902f, 1};
    constexpr Color TWO{0.949f, 0.647f, 0.255f, 1};
    const Tile tiles[] = {{"1", ONE, -330}, {"1", ONE, -180}, {"1", ONE, -30}, {"2", TWO, 270}};
    for (const Tile& t : tiles) {
        // The x goes into the name because three tiles share the number 1: it gives "Tile1-330",
        // "Tile1-180" and "Tile1-30", where the number alone would name them alike.
        engine::RectTransform& rect =
            Place(card, std::string("Tile") + t.number + std::to_string(int(t.x)), MIDDLE,
                  {t.x, 60}, {130, 130});
        Fill(rect.node(), t.color, 24).raycastTarget = false;
        Label(rect.node(), t.number, 76, look::ON_ACCENT, true);
    }
    Label(Place(card, "Arrow", MIDDLE, {120, 60}, {120, 130}).node(), "\xE2\x86\x92", 80,
          look::TEXT, true);
}

ads::HouseInterstitial& BuildHouseCard(engine::Scene& scene, const AdSettings& settings,
                                       const char* name, const char* countdownCaption) {
    Node& canvas = MakeCanvas(scene, name, ADVERT_ORDER);
    Node& screen = Stretch(canvas, "Screen").node();
    Fill(screen, look::BACKGROUND);
    auto& house = canvas.AddComponent<ads::HouseInterstitial>();
    screen.AddComponent<engine::Button>().onClick = [&house] { house.Tapped(); };

    engine::RectTransform& tag = Place(screen, "AdTag", {0, 1}, {40, -40}, {110, 64});
    Fill(tag.node(), look::CONTROL, 14).raycastTarget = false;
    Label(tag.node(), "Ad", 38, look::TEXT_DIM, true);

    // Laid out for an upright phone and shrunk whole to fit a landscape window.
    Node& layout = Stretch(screen, "Layout").node();
    layout.AddComponent<shell::ScaleToFit>().designSize = {1000, 1920};
    engine::RectTransform& cardRect = Place(layout, "Card", MIDDLE, {0, 80}, {920, 1100});
    Node& card = cardRect.node();
    Fill(card, look::SURFACE, 48).raycastTarget = false;
    Label(Place(card, "Title", TOP, {0, -90}, {860, 200}).node(), "KOLBRISK", 150, look::TEXT,
          true);
    Label(Place(card, "Tagline", TOP, {0, -300}, {860, 90}).node(), "Slide. Merge. Combo.", 60,
          look::TEXT_DIM);
    BuildMergeRow(card);
    Label(Place(card, "Pitch", BOTTOM, {0, 300}, {820, 150}).node(),
          "Chain merges for combos and\nraise a barrier against the drop.", 44, look::TEXT_DIM);
    engine::RectTransform& play = Place(card, "Play", BOTTOM, {0, 90}, {560, 150});
    Fill(play.node(), look::ACCENT, 75).raycastTarget = false;
    Label(play.node(), "PLAY FREE", 64, look::ON_ACCENT, true);

    house.countdownText = &Label(Place(layout, "Countdown", BOTTOM, {0, 120}, {900, 80}).node(), "",
                                 44, look::TEXT_DIM);
    house.closeAfterSeconds = settings.houseCardSeconds;
    house.countdownCaption = countdownCaption;
    canvas.SetActive(false);
    return house;
}

ads::InterstitialBackground& BuildBackdrop(engine::Scene& scene) {
    Node& canvas = MakeCanvas(scene, "InterstitialBackground", BACKDROP_ORDER);
    Node& screen = Stretch(canvas, "Image").node();
    // It takes the touches meant for the screen under it while it fades.
    engine::Image& image = Fill(screen, {0, 0, 0, 0});
    auto& background = canvas.AddComponent<ads::InterstitialBackground>();
    background.image = &image;
    // The same colour at alpha 0, so the fade changes only the opacity; fading from transparent
    // black would darken the blend on the way.
    background.colorInvisible = {look::BACKGROUND.r, look::BACKGROUND.g, look::BACKGROUND.b, 0};
    background.colorVisible = look::BACKGROUND;
    background.duration = BACKDROP_FADE_SECONDS;
    canvas.SetActive(false);
    return background;
}

}  // namespace

void BuildRootAdverts(engine::Scene& scene, const AdSettings& settings) {
    auto& sdk = scene.CreateRoot(ads::AdSdk::NODE_NAME).AddComponent<ads::AdSdk>();
    sdk.loadOutcome = settings.loadOutcome;
    sdk.loadSeconds = settings.loadSeconds;
    sdk.delayedLoadSeconds = settings.delayedLoadSeconds;
    sdk.houseInterstitial =
        &BuildHouseCard(scene, settings, "HouseInterstitial", "Tap to continue");
    sdk.houseInterstitial->tapGuardSeconds = settings.interstitialTapGuardSeconds;
    // A tap skips the rewarded card, and the reward with it: the caption says so.
    sdk.houseRewarded =
        &BuildHouseCard(scene, settings, "HouseRewarded", "Hints at the end, tap to skip");

    auto& provider = scene.CreateRoot(ads::AdProvider::NODE_NAME).AddComponent<ads::AdProvider>();
    provider.interstitialUnitId = settings.interstitialUnitId;
    provider.rewardedUnitId = settings.rewardedUnitId;
    auto& displayer = scene.CreateRoot(ads::InterstitialAdDisplayer::NODE_NAME)
                          .AddComponent<ads::InterstitialAdDisplayer>();
    displayer.AdProvider = &provider;
    displayer.InterstitialBackground = &BuildBackdrop(scene);
    displayer.RequiredSecondsBetweenAds = settings.requiredSecondsBetweenAds;
}

}  // namespace kolbrisk::scenes
