// The board's captions: a line waits until the board is at rest and stays its time or until the
// next move; the row and the barrier are explained once per visit and only the first few times
// across runs, while every advance is told.
#include "game/EventCaptions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/headless/Harness.h"
#include "game/BoardCaption.h"

namespace kolbrisk::game {
namespace {

// One visit to the game screen: a caption and its captions' rules on a fresh scene.
struct Visit {
    Visit(engine::Harness& h, const std::string& name) : scene(h.world.CreateScene(name)) {
        engine::Node& node = scene.CreateRoot("BoardCaption");
        card = &node.CreateChild("Card");
        text = &card->CreateChild("Text").AddComponent<engine::Text>();
        caption = &node.AddComponent<BoardCaption>();
        caption->card = card;
        caption->text = text;
        caption->boardAtRest = [this] { return atRest; };
        captions = &scene.CreateRoot("EventCaptions").AddComponent<EventCaptions>();
        captions->caption = caption;
    }
    engine::Scene& scene;
    engine::Node* card = nullptr;
    engine::Text* text = nullptr;
    BoardCaption* caption = nullptr;
    EventCaptions* captions = nullptr;
    bool atRest = true;
};

TEST(EventCaptionsTest, ALineWaitsForTheBoardAtRestThenStaysItsTime) {
    engine::Harness h;
    Visit v(h, "Visit");
    h.Step();
    v.atRest = false;
    v.captions->Advanced(1, 7);
    h.Step(30);
    EXPECT_FALSE(v.caption->Showing()) << "the move is still playing";
    v.atRest = true;
    h.Step();
    ASSERT_TRUE(v.caption->Showing());
    EXPECT_EQ(v.text->text, "Every 1 left the board.\nNext advance at 7.");
    h.Step(static_cast<int>(v.caption->showSeconds * 60) - 2);
    EXPECT_TRUE(v.caption->Showing());
    h.Step(3);
    EXPECT_FALSE(v.caption->Showing());

    v.captions->Advanced(2, 8);
    h.Step();
    ASSERT_TRUE(v.caption->Showing());
    v.atRest = false;  // the player moves on
    h.Step();
    EXPECT_FALSE(v.caption->Showing());
}

TEST(EventCaptionsTest, TheRowIsExplainedOncePerVisitAndOnlyTheFirstTimes) {
    engine::Harness h;
    int explained = 0;
    for (int visit = 0; visit < EventCaptions::EXPLAIN_TIMES + 2; ++visit) {
        Visit v(h, "Visit " + std::to_string(visit));
        h.Step();
        for (int point = 0; point < 3; ++point) {
            v.captions->PointFilling();
            h.Step();
            explained += v.caption->Showing() ? 1 : 0;
            v.caption->Hide();
        }
    }
    EXPECT_EQ(explained, EventCaptions::EXPLAIN_TIMES);
    EXPECT_EQ(engine::Prefs(h.storage).GetInt(EventCaptions::SEEN_COMBO_POINTS, -1),
              EventCaptions::EXPLAIN_TIMES)
        << "counted on disk, for the next run";
}

}  // namespace
}  // namespace kolbrisk::game
