// A shared game in the browser: stored by the real services as the score client sends it, its
// share page's "Watch this game" stepped with the replay's own button to the last move, every
// board and the score the core's, and its "Play this game" on the very first board of that game.
// What the page shows is read through its test hook, `Module._kolbrisk_shown_board()`.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "core/GameCore.h"
#include "protocol/NumberFormat.h"

namespace kolbrisk::test {
namespace {

using Seconds = DevToolsClient::Seconds;
// x, y, number, waiting, lost
using Board = std::vector<std::array<int, 5>>;

constexpr Seconds START_LIMIT{120};
constexpr Seconds STEP_LIMIT{10};
const std::string SHOWN = "JSON.parse(Module.UTF8ToString(Module._kolbrisk_shown_board()))";

Board BoardOf(const core::GameCore& core) {
    Board board;
    const core::Board& cells = core.Cells();
    for (int i = 0; i < cells.Cells(); ++i) {
        if (cells[i]) {
            board.push_back({cells.X(i), cells.Y(i), cells[i].number, cells[i].waiting ? 1 : 0,
                             cells[i].lost ? 1 : 0});
        }
    }
    std::sort(board.begin(), board.end());
    return board;
}

Board BoardOf(const nlohmann::json& shown) {
    Board board;
    for (const nlohmann::json& t : shown.value("tiles", nlohmann::json::array())) {
        board.push_back({t[0], t[1], t[2], t[3], t[4]});
    }
    std::sort(board.begin(), board.end());
    return board;
}

// The stored game as the services give it, and the core's boards along it.
struct StoredGame {
    int32_t seed = 0;
    std::vector<std::pair<int, int>> moves;
    int score = 0;
    std::vector<Board> boards;  // after 0, 1, ... moves
    std::vector<int> combos;    // the combos each move settled
};

class BrowserShareTest : public PageFixture {
protected:
    // Sends `game` as the score client does and returns its share id.
    std::string Submit(const PlayedGame& game) {
        const std::vector<uint8_t> body = SubmissionBody(game, KeyFor(1));
        httplib::Client client(services->BaseUrl());
        client.set_read_timeout(30, 0);
        const httplib::Result answer = client.Put(
            "/addscore/2/1", std::string(body.begin(), body.end()), "application/octet-stream");
        if (!answer || answer->status != 200) {
            ADD_FAILURE() << "the game was not stored: " << (answer ? answer->body : "no answer");
            return "";
        }
        return nlohmann::json::parse(answer->body).value("shareId", "");
    }

    StoredGame Stored(const std::string& shareId) {
        httplib::Client client(services->BaseUrl());
        const httplib::Result answer = client.Get("/s/" + shareId + "/game");
        StoredGame game;
        if (!answer || answer->status != 200) {
            ADD_FAILURE() << "no stored game for " << shareId;
            return game;
        }
        const nlohmann::json json = nlohmann::json::parse(answer->body);
        game.seed = json["seed"];
        game.moves = json["moves"].get<std::vector<std::pair<int, int>>>();
        game.score = json["score"];
        core::GameCore core;
        core.NewGame(game.seed);
        game.boards.push_back(BoardOf(core));
        for (const auto& [i1, i2] : game.moves) {
            const core::TurnEvents& turn = core.Play(i1, i2);
            game.boards.push_back(BoardOf(core));
            game.combos.push_back(static_cast<int>(
                std::count_if(turn.events.begin(), turn.events.end(), [](const auto& e) {
                    return e.type == core::TurnEventType::ScoreGain && e.number >= 2;
                })));
        }
        EXPECT_EQ(core.Score(), game.score);
        return game;
    }

    // Opens the share page and follows its link `id` ("watch" or "play") with the mouse, as a
    // visitor would, until the game's first frame.
    void Follow(const std::string& shareId, const std::string& id) {
        // A mark on the page being left tells it from the share page opened anew, which may be
        // the same address: until the new one has come, the old one would answer for it.
        browser->Evaluate("window.kolbriskLeft = true; true");
        browser->Navigate(services->BaseUrl() + "/s/" + shareId);
        browser->WaitFor("!window.kolbriskLeft && document.getElementById('" + id + "') !== null",
                         Seconds(30), "the share page's link " + id);
        Shot("share-page-" + id);
        const auto [left, top, right, bottom] = *Box(id);
        browser->Tap((left + right) / 2, (top + bottom) / 2);
        browser->WaitFor("typeof Module === 'object' && Module.kolbriskFirstFrameMs > 0",
                         START_LIMIT, "the game's first frame after the link " + id);
        canvas = ReadCanvas();
    }

    nlohmann::json Shown() { return browser->Evaluate(SHOWN); }
};

TEST_F(BrowserShareTest, ASharedGameIsSteppedToItsEndAndPlayedFromItsFirstBoard) {
    const PlayedGame& played = SelfPlayedGames(1).front();
    const std::string shareId = Submit(played);
    ASSERT_FALSE(shareId.empty());
    const StoredGame game = Stored(shareId);
    ASSERT_EQ(game.moves.size(), played.moves.size());
    const int n = static_cast<int>(game.moves.size());

    // On the main menu the back gesture is the browser's: it goes back to the page before.
    const std::string sharePath = "/s/" + shareId;
    browser->Navigate(services->BaseUrl() + sharePath);
    browser->Navigate(services->BaseUrl() + "/");
    browser->WaitFor("typeof Module === 'object' && Module.kolbriskFirstFrameMs > 0", START_LIMIT,
                     "the game's first frame");
    browser->Idle(Seconds(1));  // the main menu's logo
    browser->Evaluate("history.back(); true");
    browser->WaitFor("location.pathname === '" + sharePath + "'", Seconds(10),
                     "back from the main menu to the share page");

    Follow(shareId, "watch");
    browser->WaitFor(SHOWN + ".screen === 'replay'", Seconds(30), "the replay screen");
    nlohmann::json shown = Shown();
    ASSERT_EQ(shown["moves"], n) << shown.dump();
    ASSERT_EQ(BoardOf(shown), game.boards[0]);
    Shot("replay-first-board");

    // The replay's own step button, where the app at this size shows it.
    HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), {},
                      scenes::ReplayInput{game.seed, game.moves});
    const auto [stepX, stepY] = canvas.OnPage(twin.ReplayButton("StepForwardButton"));
    bool twoCombosShot = false;
    for (int k = 1; k <= n; ++k) {
        browser->Tap(stepX, stepY);
        browser->WaitFor(SHOWN + ".move >= " + std::to_string(k), STEP_LIMIT,
                         "move " + std::to_string(k) + " on the replay screen");
        shown = Shown();
        ASSERT_EQ(shown["move"], k) << "one tap, one move";
        ASSERT_EQ(BoardOf(shown), game.boards[static_cast<size_t>(k)]) << "move " << k;
        if (!twoCombosShot && game.combos[static_cast<size_t>(k - 1)] >= 2) {
            browser->Idle(Seconds(0.6));  // the banner's bounce in
            Shot("replay-two-combos-move-" + std::to_string(k));
            twoCombosShot = true;
        }
    }
    EXPECT_EQ(shown["score"], protocol::NumberFormat::formatNumber(game.score));
    browser->Tap(stepX, stepY);  // past the end: the last move stays
    browser->NextFrames(2);
    EXPECT_EQ(Shown()["move"], n);
    Shot("replay-last-move");
    // The replay screen reached by the link is a top-level screen too: back returns to the link.
    browser->Evaluate("history.back(); true");
    browser->WaitFor("location.pathname === '" + sharePath + "'", Seconds(10),
                     "back from the replay screen to the share page");

    // The challenge starts from the menu once it has the game; its first board comes whole.
    Follow(shareId, "play");
    browser->WaitFor(SHOWN + ".screen === 'game' && " + SHOWN + ".tiles.length > 0", Seconds(30),
                     "the shared game's board in play");
    browser->Idle(Seconds(1));
    shown = Shown();
    EXPECT_EQ(BoardOf(shown), game.boards[0]) << shown.dump();
    EXPECT_EQ(shown["score"], "0");
    browser->Idle(Seconds(2));  // the header's and the tiles' entrance, for the screenshot
    Shot("challenge-first-board");
    std::cout << "stepped through " << n << " moves\n";
}

// The share page on a phone: the board's picture loaded whole, above the score, as wide as the
// page's card and no wider than the screen, and nothing to scroll sideways.
TEST_F(BrowserShareTest, TheSharePageShowsTheBoardAboveTheScoreOnAPhone) {
    const std::string shareId = Submit(SelfPlayedGames(1).front());
    ASSERT_FALSE(shareId.empty());
    constexpr double WIDTH = 360;
    browser->Emulate({"phone-360x780", static_cast<int>(WIDTH), 780, 3});
    browser->Navigate(services->BaseUrl() + "/s/" + shareId);
    browser->WaitFor(
        "(() => { const i = document.getElementById('board');"
        " return i !== null && i.complete && i.naturalWidth > 0; })()",
        Seconds(30), "the board's picture");
    EXPECT_EQ(browser->Evaluate("document.getElementById('board').naturalWidth"), 1200);
    EXPECT_EQ(browser->Evaluate("document.getElementById('board').naturalHeight"), 630);
    const auto frame = Box("board-frame");
    const auto picture = Box("board");
    const auto score = Box("score");
    ASSERT_TRUE(frame && picture && score);
    const auto [left, top, right, bottom] = *frame;
    EXPECT_GE(left, 0);
    EXPECT_LE(right, WIDTH);
    EXPECT_LE(bottom, (*score)[1]) << "the board above the score";
    // The frame shows the picture's board, its left part, at the picture's own proportions.
    const double scale = ((*picture)[2] - (*picture)[0]) / 1200;
    EXPECT_NEAR((*picture)[3] - (*picture)[1], 630 * scale, 1);
    EXPECT_NEAR((*picture)[0], left, 1);
    EXPECT_NEAR((*picture)[1], top, 1);
    EXPECT_NEAR(bottom - top, 630 * scale, 1);
    // A cell of the picture's board (78 of its pixels) at least 36 CSS pixels wide: its number
    // is then half of that high, about the size of the page's own text.
    EXPECT_GE(78 * scale, 36) << "picture shown at " << scale;
    EXPECT_LE(browser->Evaluate("document.documentElement.scrollWidth").get<double>(), WIDTH);
    Shot("share-page-phone");
}

}  // namespace
}  // namespace kolbrisk::test
