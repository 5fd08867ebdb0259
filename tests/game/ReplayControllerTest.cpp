// The replay screen against the game core: the board it shows at every move, stepping either
// way and jumping with the scrubber, is the core's own board after that many moves; a damaged
// game file shows what it can; and watching a game changes none of the player's files.
#include "game/ReplayController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/GameCore.h"
#include "game/BoardCaption.h"
#include "game/ComboIndicator.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/headless/Harness.h"
#include "rules/Grid.h"
#include "rules/Tile.h"
#include "scenes/AppScenes.h"
#include "scenes/GreedyPlayer.h"
#include "scenes/HeadlessGame.h"
#include "scenes/Replay.h"
#include "scenes/ReplayScene.h"
#include "scenes/SelfPlay.h"
#include "shell/GameEngine.h"
#include "shell/ScenesManager.h"
#include "support/TempFolder.h"

namespace kolbrisk::game {
namespace {

using Moves = std::vector<std::pair<int, int>>;
// x, y, number, waiting, lost
using ShownTile = std::tuple<int, int, int, bool, bool>;

// Reads the tiles on the screen into plain tuples that can be compared with Expected(). Both sides
// are sorted by x, then y, because the grid's tile list and the core's cell order need not agree.
std::vector<ShownTile> Shown(const rules::Grid& grid) {
    std::vector<ShownTile> tiles;
    for (const rules::Tile* t : grid.GetTiles()) {
        tiles.emplace_back(t->X(), t->Y(), t->number, t->nextTile, t->lost);
    }
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

// The core's side of the comparison. Empty cells are skipped, and the waiting and lost flags are
// part of the tuple, so a tile of the right number in the wrong state still counts as a
// difference.
std::vector<ShownTile> Expected(const core::GameCore& core) {
    std::vector<ShownTile> tiles;
    const core::Board& b = core.Cells();
    for (int i = 0; i < b.Cells(); ++i) {
        if (b[i]) {
            tiles.emplace_back(b.X(i), b.Y(i), b[i].number, b[i].waiting, b[i].lost);
        }
    }
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

// The group counts of the turn's settled sequences that were combos, in order.
std::vector<int> Combos(const core::TurnEvents& turn) {
    std::vector<int> combos;
    for (const core::TurnEvent& e : turn.events) {
        // A settling that paid for a single group is no combo. Score gains with the numbers 1, 3
        // and 2 give {3, 2}.
        if (e.type == core::TurnEventType::ScoreGain && e.number >= 2) {
            combos.push_back(e.number);
        }
    }
    return combos;
}

Moves MovesOf(const scenes::SelfPlayedGame& game) {
    Moves moves;
    for (const core::TurnData& t : game.moves) {
        moves.emplace_back(t.Tile1Idx, t.Tile2Idx);
    }
    return moves;
}

struct ReplayScreen {
    ReplayScreen() {
        h.world.RegisterScene("Replay", [](engine::Scene& scene) {
            scenes::BuildReplayScene(scene, scenes::GameSettings{});
        });
        h.world.CreateScene("Replay");
        // One frame runs before the controller is looked up. The pointer belongs to the world
        // inside h, so it is good for as long as this screen lives.
        h.Step();
        replay = scenes::FindReplayController(h.world);
    }
    engine::Harness h;
    ReplayController* replay = nullptr;
};

// Short games of a weak strategy and long ones of a strong one, so that advances, barriers and
// both kinds of game over are among the boards compared.
std::vector<scenes::SelfPlayedGame> RecordedGames() {
    std::vector<scenes::SelfPlayedGame> games;
    // 240 and 20 games make 260, above the 200 that the test using them asks for.
    for (const auto& [strategy, count] : {std::pair{2, 240}, std::pair{5, 20}}) {
        scenes::SelfPlayOptions options;
        options.strategy = strategy;
        options.games = count;
        options.seed = 1;
        for (scenes::SelfPlayedGame& g : scenes::SelfPlay(options).games) {
            games.push_back(std::move(g));
        }
    }
    return games;
}

TEST(ReplayControllerTest, EveryMoveForwardAndBackShowsTheCoresBoard) {
    ReplayScreen screen;
    ASSERT_NE(screen.replay, nullptr);
    ReplayController& replay = *screen.replay;
    const rules::Grid& grid = *replay.grid;
    const std::vector<scenes::SelfPlayedGame> games = RecordedGames();
    ASSERT_GE(games.size(), 200u);
    int64_t compared = 0;
    int combosShown = 0;
    for (const scenes::SelfPlayedGame& game : games) {
        const Moves moves = MovesOf(game);
        // The same screen loads one game after another, so anything left over from the game before
        // would show up as a wrong board here.
        replay.Load(game.seed, moves);
        ASSERT_EQ(replay.MoveCount(), static_cast<int>(moves.size())) << replay.Error();
        ASSERT_TRUE(replay.Error().empty());

        // The reference is a core of its own, played once; every board it passes is kept.
        core::GameCore reference;
        reference.NewGame(game.seed);
        // Each list starts with an entry for the position before the first move, so index k is the
        // state after k moves and matches replay.Position().
        std::vector<std::vector<ShownTile>> boards{Expected(reference)};
        std::vector<int> scores{reference.Score()};
        std::vector<int> combos{0};  // the group count of each move's first combo, or 0
        for (const auto& [i1, i2] : moves) {
            const std::vector<int> paid = Combos(reference.Play(i1, i2));
            boards.push_back(Expected(reference));
            scores.push_back(reference.Score());
            // The first combo is enough: the check below looks one frame after the step, when the
            // first banner is up and a second one would still be waiting.
            combos.push_back(paid.empty() ? 0 : paid.front());
        }
        ASSERT_TRUE(reference.IsGameOver()) << "seed " << game.seed;

        // A failed ASSERT leaves just this lambda and the test runs on, so compared counts the
        // positions where board and score both matched.
        const auto check = [&](int k) {
            ASSERT_EQ(replay.Position(), k);
            ASSERT_EQ(Shown(grid), boards[static_cast<size_t>(k)]) << "seed " << game.seed
                                                                  << " move " << k;
            ASSERT_EQ(replay.Core().Score(), scores[static_cast<size_t>(k)]);
            ++compared;
        };
        check(0);
        for (int k = 1; k <= replay.MoveCount(); ++k) {
            // The frame after the step gives the screen time to raise the banner that is checked
            // below.
            replay.StepForward();
            screen.h.Step();
            check(k);
            const int combo = combos[static_cast<size_t>(k)];
            if (combo >= 2) {
                ASSERT_TRUE(replay.comboIndicator->visible) << "seed " << game.seed << " move " << k;
                ASSERT_EQ(replay.comboIndicator->text->text, "COMBO\nX " + std::to_string(combo));
                ++combosShown;
            }
        }
        EXPECT_TRUE(replay.Core().IsGameOver());
        replay.StepForward();  // past the end: stays on the last board
        check(replay.MoveCount());
        for (int k = replay.MoveCount() - 1; k >= 0; --k) {
            replay.StepBack();
            screen.h.Step();
            check(k);
        }
        replay.StepBack();  // before the start: stays on the first board
        check(0);
    }
    // A game of n moves is checked 2n + 3 times: the start, n steps forward, one past the end, n
    // steps back and one before the start. The bound stands for 200 games of ten moves, walked
    // both ways.
    EXPECT_GT(compared, 2 * 200 * 10);
    // Without this the banner checks could pass by never having run.
    EXPECT_GT(combosShown, 0);
}

TEST(ReplayControllerTest, ScrubberAndPlayLandOnTheCoresBoard) {
    ReplayScreen screen;
    ReplayController& replay = *screen.replay;
    scenes::SelfPlayOptions options;
    options.strategy = 5;
    options.seed = 3;
    const scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();
    const Moves moves = MovesOf(game);
    ASSERT_GT(moves.size(), 20u);
    replay.Load(game.seed, moves);
    // The scrubber runs from 0 to the number of moves, so its value is the position itself.
    EXPECT_EQ(replay.scrubber->maxValue, static_cast<float>(moves.size()));

    // Plays the game from its start for each k, so the expected board owes nothing to where the
    // screen stood before.
    const auto boardAfter = [&](int k) {
        core::GameCore core;
        core.NewGame(game.seed);
        for (int i = 0; i < k; ++i) {
            core.Play(moves[static_cast<size_t>(i)].first, moves[static_cast<size_t>(i)].second);
        }
        return Expected(core);
    };
    const int n = static_cast<int>(moves.size());
    // The jumps go both ways and touch both ends. With 30 moves they are 15, 3, 30, 0, 29 and 11.
    for (int k : {n / 2, 3, n, 0, n - 1, n / 3 + 1}) {
        replay.scrubber->SetValue(static_cast<float>(k));
        screen.h.Step();
        EXPECT_EQ(replay.Position(), k);
        EXPECT_EQ(Shown(*replay.grid), boardAfter(k)) << "scrubbed to " << k;
        // Checked after a frame, so the screen must not have moved the handle away from where it
        // was put.
        EXPECT_EQ(replay.scrubber->Value(), static_cast<float>(k));
    }

    // Playing at 8 moves a second walks on by itself and stops at the last move.
    replay.ShowMove(0);
    // This loop ends only if 8 is among the speeds that CycleSpeed() goes through.
    while (replay.Speed() != 8) {
        replay.CycleSpeed();
    }
    EXPECT_EQ(replay.speedText->text, "8x");
    replay.TogglePlay();
    EXPECT_EQ(replay.playText->text, "PAUSE");
    screen.h.Step(60);  // one second
    // At 8 moves a second, one second gives 8 moves; one either way is allowed for where the first
    // step falls.
    EXPECT_GE(replay.Position(), 7);
    EXPECT_LE(replay.Position(), 9);
    EXPECT_EQ(Shown(*replay.grid), boardAfter(replay.Position()));
    // The limit allows a second for each move. A game of 40 moves gets 2400 frames, while 8 moves
    // a second needs about 300.
    ASSERT_TRUE(screen.h.StepUntil([&] { return !replay.Playing(); }, 60 * n));
    EXPECT_EQ(replay.Position(), n);
    EXPECT_EQ(replay.playText->text, "PLAY");
    EXPECT_EQ(replay.moveText->text, "MOVE " + std::to_string(n) + " / " + std::to_string(n));
}

// A self-played game and one of its moves.
struct Sample {
    int32_t seed = 0;
    Moves moves;
    int move = 0;  // the position after it
    // The group counts of that one move's combos, in the order their banners should come.
    std::vector<int> combos;
};

// The first move of a self-played game for which `wanted(turn, last)` holds.
std::optional<Sample> FindSampleWhere(
    const std::function<bool(const core::TurnEvents& turn, bool last)>& wanted) {
    // Tries one game for each seed, and gives up after 200 so that a condition no game meets ends
    // in nullopt instead of an endless search. Callers assert that they got a sample.
    for (int32_t seed = 1; seed <= 200; ++seed) {
        scenes::SelfPlayOptions options;
        options.strategy = 5;
        options.seed = seed;
        const scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();
        Sample sample{game.seed, MovesOf(game), 0, {}};
        core::GameCore core;
        core.NewGame(game.seed);
        for (const auto& [i1, i2] : sample.moves) {
            const core::TurnEvents& turn = core.Play(i1, i2);
            // Counted before the test, so sample.move is the position after the move found and
            // sample.move - 1 the position just before it. For the third move these are 3 and 2.
            ++sample.move;
            sample.combos = Combos(turn);
            if (wanted(turn, sample.move == static_cast<int>(sample.moves.size()))) {
                return sample;
            }
        }
    }
    return std::nullopt;
}

bool Has(const core::TurnEvents& turn, core::TurnEventType type) {
    return std::any_of(turn.events.begin(), turn.events.end(),
                       [type](const core::TurnEvent& e) { return e.type == type; });
}

// False does not mean a move with one combo: it looks for a move on which a tile was lost.
std::optional<Sample> FindSample(bool twoCombos) {
    if (twoCombos) {
        return FindSampleWhere(
            [](const core::TurnEvents& turn, bool) { return Combos(turn).size() >= 2; });
    }
    return FindSampleWhere(
        [](const core::TurnEvents& turn, bool) { return Has(turn, core::TurnEventType::Lost); });
}

// Play shows a banner for each settled sequence that was a combo, the second once the first has
// gone; so does a step into such a move, and a jump away drops the banner still to come.
TEST(ReplayControllerTest, AMoveThatSettlesTwoCombosShowsTwoBannersOneAfterTheOther) {
    const std::optional<Sample> sample = FindSample(true);
    ASSERT_TRUE(sample);
    ReplayScreen screen;
    ReplayController& replay = *screen.replay;
    const ComboIndicator& banner = *replay.comboIndicator;
    replay.Load(sample->seed, sample->moves);
    // Waits at most 180 frames, three seconds, for the banner to go.
    const auto bannerGone = [&] {
        return screen.h.StepUntil([&] { return !banner.visible; }, 180);
    };

    // The jump goes to the position before the move, and any banner still standing there has to
    // leave first, so that the ones counted below belong to the move itself.
    replay.ShowMove(sample->move - 1);
    ASSERT_TRUE(bannerGone());
    replay.StepForward();
    // Each round runs one frame, so a further banner must be up on the frame after the one before
    // it has gone.
    for (const int combo : sample->combos) {
        screen.h.Step();
        ASSERT_TRUE(banner.visible) << "the banner of COMBO X " << combo;
        EXPECT_EQ(banner.text->text, "COMBO\nX " + std::to_string(combo));
        ASSERT_TRUE(bannerGone());
    }
    // Two more seconds, in which a banner too many would have time to appear.
    screen.h.Step(120);
    EXPECT_FALSE(banner.visible) << "a banner past the move's combos";

    replay.ShowMove(sample->move - 1);
    replay.StepForward();
    screen.h.Step();
    ASSERT_TRUE(banner.visible);
    // Steps back while the first banner still stands. That one may play to its end, but the second
    // must be dropped with the move it belonged to.
    replay.StepBack();
    ASSERT_TRUE(bannerGone());
    screen.h.Step(120);
    EXPECT_FALSE(banner.visible) << "the second banner came after a step back";
}

// As in play, the advance line waits until the move's combo banners have gone, so the two never
// stand over each other, and a game's last move shows none.
TEST(ReplayControllerTest, TheAdvanceLineWaitsForTheBannersAndTheGamesEndShowsNone) {
    // The move needs a combo as well as an advance, or there would be no banner for the line to
    // wait for.
    const auto advanced = [](const core::TurnEvents& turn) {
        return Has(turn, core::TurnEventType::AdvanceRemoved) && !Combos(turn).empty();
    };
    const std::optional<Sample> midGame =
        FindSampleWhere([&](const core::TurnEvents& turn, bool last) { return !last && advanced(turn); });
    ASSERT_TRUE(midGame);
    ReplayScreen screen;
    ReplayController& replay = *screen.replay;
    const ComboIndicator& banner = *replay.comboIndicator;
    const BoardCaption& caption = *replay.boardCaption;
    replay.Load(midGame->seed, midGame->moves);
    replay.ShowMove(midGame->move - 1);
    replay.StepForward();
    screen.h.Step();
    ASSERT_TRUE(banner.visible);
    EXPECT_FALSE(caption.Showing()) << "the line over the banner";
    // The line has up to 600 frames, ten seconds, to appear, which leaves room for the banners
    // before it.
    ASSERT_TRUE(screen.h.StepUntil([&] { return caption.Showing(); }, 600));
    EXPECT_FALSE(banner.visible);
    // The wording tells the advance line from other text the caption might show.
    EXPECT_NE(caption.text->text.find("left the board"), std::string::npos) << caption.text->text;

    const std::optional<Sample> atTheEnd =
        FindSampleWhere([&](const core::TurnEvents& turn, bool last) { return last && advanced(turn); });
    ASSERT_TRUE(atTheEnd);
    replay.Load(atTheEnd->seed, atTheEnd->moves);
    replay.ShowMove(atTheEnd->move - 1);
    replay.StepForward();
    // StepUntil returns false when its condition never held, so this runs the full 600 frames
    // without the line showing once.
    EXPECT_FALSE(screen.h.StepUntil([&] { return caption.Showing(); }, 600));
}

// At the game's end, as in play, the tile that found no room has the red frame behind it; the
// frame leaves with a step back and comes again at the end, however it is reached.
TEST(ReplayControllerTest, TheTileLostAtTheEndIsFramedAtTheLastMoveOnly) {
    const std::optional<Sample> sample = FindSample(false);
    ASSERT_TRUE(sample);
    // Losing a tile ends the game, so the move found has to be the last one; the checks below use
    // sample->move as the game's end.
    ASSERT_EQ(sample->move, static_cast<int>(sample->moves.size()));
    ReplayScreen screen;
    ReplayController& replay = *screen.replay;
    replay.Load(sample->seed, sample->moves);
    const engine::Node& frame = *screen.h.world.Find("Replay")->FindInTree("LostTileFrame");
    const rules::Grid& grid = *replay.grid;
    // Runs a frame before looking, so the screen has acted on the last change of position.
    const auto framed = [&] {
        screen.h.Step();
        return frame.ActiveSelf();
    };
    EXPECT_FALSE(framed());
    replay.ShowMove(sample->move - 1);
    EXPECT_FALSE(framed());
    // Three ways to the end: a step, a jump from the start and the scrubber. Each round begins one
    // move before the end, where the jump above and the StepBack() at the end of the round leave
    // the screen.
    for (const auto& reach : std::vector<std::function<void()>>{
             [&] { replay.StepForward(); },
             [&] {
                 replay.ShowMove(0);
                 replay.ShowMove(sample->move);
             },
             [&] { replay.scrubber->SetValue(static_cast<float>(sample->move)); }}) {
        reach();
        ASSERT_TRUE(framed());
        const std::vector<rules::Tile*> tiles = grid.GetTiles();
        const auto lost =
            std::find_if(tiles.begin(), tiles.end(), [](const rules::Tile* t) { return t->lost; });
        ASSERT_NE(lost, tiles.end());
        const engine::Vec3 at = grid.CalculateLocalPosition(**lost);
        // Only x and y are compared, since the frame stands behind the tile and may differ in
        // depth.
        EXPECT_EQ(frame.localPosition.x, at.x);
        EXPECT_EQ(frame.localPosition.y, at.y);
        replay.StepBack();
        EXPECT_FALSE(framed());
    }
}

TEST(ReplayControllerTest, DamagedGameShowsItsMovesUpToTheFirstIllegalOne) {
    ReplayScreen screen;
    ReplayController& replay = *screen.replay;
    scenes::SelfPlayOptions options;
    options.strategy = 2;
    options.seed = 5;
    const scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();
    Moves moves = MovesOf(game);
    // Keeps the insertion at index 3 inside the list, with moves still following the illegal one.
    ASSERT_GT(moves.size(), 4u);
    moves.insert(moves.begin() + 3, {0, 7});  // not in one row or column
    replay.Load(game.seed, moves);
    // Three legal moves stand before the inserted one, so three are kept and the message, which
    // counts from 1, names move 4.
    EXPECT_EQ(replay.MoveCount(), 3);
    EXPECT_NE(replay.Error().find("move 4: "), std::string::npos) << replay.Error();

    // Moves after the game's end are illegal too.
    Moves tooMany = MovesOf(game);
    tooMany.push_back(tooMany.back());
    replay.Load(game.seed, tooMany);
    EXPECT_EQ(replay.MoveCount(), static_cast<int>(game.moves.size()));
    EXPECT_FALSE(replay.Error().empty());

    // Seed 0 is refused with an exception and not reported through Error(), so a caller of Load()
    // has to be ready for both.
    EXPECT_THROW(replay.Load(0, {}), std::invalid_argument);
}

TEST(ReplayControllerTest, ExportWritesAFileThatReadsBackAsTheSameGame) {
    ReplayScreen screen;
    ReplayController& replay = *screen.replay;
    scenes::SelfPlayOptions options;
    options.strategy = 3;
    options.seed = 21;
    const scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();
    replay.Load(game.seed, MovesOf(game));
    // A position inside the game, so an export that stopped at the shown move would come out too
    // short.
    replay.ShowMove(5);

    engine::Node* button = screen.h.world.Find("Replay")->FindInTree("ExportButton");
    ASSERT_NE(button, nullptr);
    // Calls the button's handler directly, without a touch on the screen.
    button->GetComponent<engine::Button>()->onClick();
    const std::string name = "replay-" + std::to_string(game.seed) + ".json";
    const std::optional<std::string> text = screen.h.storage.Read(name);
    ASSERT_TRUE(text);
    std::string error;
    const std::optional<scenes::ReplayInput> read = scenes::ParseReplayInput(*text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, game.seed);
    EXPECT_EQ(read->moves, MovesOf(game)) << "the whole game, wherever the screen stands";
    EXPECT_EQ(replay.Position(), 5);
}

// Every file of the data folder with its contents.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    // Paths are stored relative to the folder and contents are read as raw bytes, so comparing two
    // of these maps reveals a file added, removed, renamed or changed by a single byte.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            files[std::filesystem::relative(entry.path(), folder).string()] = text.str();
        }
    }
    return files;
}

TEST(ReplayControllerTest, WatchingAGameInTheAppLeavesThePlayersFilesAlone) {
    scenes::SelfPlayOptions options;
    options.strategy = 5;
    options.seed = 9;
    const scenes::SelfPlayedGame game = scenes::SelfPlay(options).games.front();

    // A game in progress is waiting in the save file.
    test::TempFolder folder;
    {
        // The block closes this game before the app opens the same folder. It has the watched
        // game's seed but just three moves, so a replay that wrote into the save would leave a
        // different file.
        scenes::HeadlessGame saved({}, folder.Path(), true);
        saved.NewGame(game.seed);
        for (int i = 0; i < 3; ++i) {
            const auto move = scenes::GreedyMove(saved);
            ASSERT_TRUE(move);
            ASSERT_FALSE(saved.Play(move->first, move->second));
        }
    }

    engine::Harness h(folder.Path());
    scenes::AppSettings settings;
    // With a game to watch, the app opens on the replay screen and never loads the main menu, as
    // the checks below confirm.
    settings.watch = scenes::ReplayInput{game.seed, MovesOf(game)};
    scenes::StartApp(h.world, settings);
    shell::ScenesManager& scenes = *shell::GameEngine::Get().scenesManager;
    ASSERT_TRUE(h.StepUntil([&] { return h.world.GetScene("Replay") && !scenes.Blocked(); }, 60));
    EXPECT_EQ(scenes.CurrentScene(), shell::SceneName::Replay);
    EXPECT_EQ(h.world.GetScene("MainMenu"), nullptr);
    ReplayController& replay = *scenes::FindReplayController(h.world);
    ASSERT_EQ(replay.MoveCount(), static_cast<int>(game.moves.size()));
    // Ten more frames before the files are read, so that what the app writes while starting counts
    // as the state before watching.
    h.Step(10);
    const auto before = Files(h.DataFolder());
    // Two empty maps would be equal and prove nothing.
    ASSERT_FALSE(before.empty());

    // To the game's end and its game over, back, and scrubbed about.
    while (replay.Speed() != 8) {
        replay.CycleSpeed();
    }
    replay.TogglePlay();
    // The limit is 400 seconds of frames, enough for 3200 moves at 8 a second.
    ASSERT_TRUE(h.StepUntil([&] { return !replay.Playing(); }, 60 * 400));
    ASSERT_TRUE(replay.Core().IsGameOver());
    replay.StepBack();
    replay.ShowMove(1);
    // Five seconds for a delayed write to show itself before the files are compared.
    h.Step(300);
    EXPECT_EQ(Files(h.DataFolder()), before);

    // BACK leaves for the main menu.
    replay.onBack();
    // Both conditions are needed: the menu must be the current scene and the change of scenes must
    // have finished.
    ASSERT_TRUE(h.StepUntil([&] { return scenes.CurrentScene() == shell::SceneName::MainMenu &&
                                         !scenes.Blocked(); },
                            600));
}

}  // namespace
}  // namespace kolbrisk::game
