// The board's caption card: a long line, such as the path an exported game was saved to, is
// broken to the card's width and the card grows to hold it; the game's own captions stay as
// they are written.
#include "game/BoardCaption.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::game {
namespace {

struct WrapCase {
    const char* text;
    size_t maxChars;
    const char* wrapped;
};

TEST(BoardCaptionTest, LongLinesBreakAfterASpaceOrSeparatorElseAtTheWidth) {
    const WrapCase cases[] = {
        {"Barrier up: the next drop\nof tiles bounces off it.", 32,
         "Barrier up: the next drop\nof tiles bounces off it."},
        {"Combo points: fill the row below\nthe board to raise a barrier.", 32,
         "Combo points: fill the row below\nthe board to raise a barrier."},
        {"Saved as\n/home/player/.local/share/kolbrisk/replay-5.json", 20,
         "Saved as\n/home/player/.local/\nshare/kolbrisk/\nreplay-5.json"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"/data/a-rather-long-folder/x", 16, "/data/a-rather-\nlong-folder/x"},
        {"C:\\Users\\player\\replay.json", 12, "C:\\Users\\\nplayer\\\nreplay.json"},
        {"abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"", 10, ""},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(BoardCaption::Wrap(c.text, c.maxChars), c.wrapped) << c.text;
    }
}

TEST(BoardCaptionTest, TheCardGrowsWithTheLinesOfALongCaption) {
    engine::Harness h;
    engine::Scene& scene = h.world.CreateScene("Caption");
    engine::Node& node = scene.CreateRoot("BoardCaption");
    engine::Node& card = node.CreateChild("Card");
    auto& plate = card.AddComponent<engine::Sprite>();
    plate.size = {5.9f, BoardCaption::PLATE_HEIGHT};
    auto& text = card.CreateChild("Text").AddComponent<engine::Text>();
    auto& caption = node.AddComponent<BoardCaption>();
    caption.card = &card;
    caption.plate = &plate;
    caption.text = &text;
    h.Step();

    caption.Show("Every 1 left the board.\nNext advance at 7.");
    h.Step();
    ASSERT_TRUE(caption.Showing());
    EXPECT_FLOAT_EQ(plate.size.y, BoardCaption::PLATE_HEIGHT) << "two lines fit the card";

    const std::string path =
        "/home/a-player-with-a-long-name/.local/share/kolbrisk/games/exported/replay-5.json";
    caption.Show("Saved as\n" + path);
    h.Step();
    std::istringstream lines(text.text);
    std::string line;
    std::string joined;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), BoardCaption::LINE_CHARS) << line;
        joined += count++ ? line : "";
    }
    EXPECT_EQ(joined, path) << "every character of the path is still there";
    EXPECT_GE(count, 4);
    EXPECT_GE(plate.size.y, BoardCaption::LINE_HEIGHT * static_cast<float>(count));
}

}  // namespace
}  // namespace kolbrisk::game
