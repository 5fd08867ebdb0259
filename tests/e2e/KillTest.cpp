// The game killed at random moments (SIGKILL, no chance to clean up) and started again on the
// same data folder, a few hundred times over, with fixed seeds so a run repeats; each life plays
// either the normal game or the daily game, each with its own save slot. After every kill each
// slot must hold a state the game really had at the start of a turn (checked by
// replaying its moves), the next start must resume exactly that game or, with no save, a new one
// because the last had ended; the preferences never go backwards and the scores file only ever
// gains whole lines.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "game/GameSaveFileManager.h"
#include "game/GameSaveFileSerializer.h"
#include "scenes/GameSettings.h"
#include "scenes/HeadlessGame.h"
#include "shell/GameScoreManager.h"
#include "shell/PrefsManager.h"
#include "support/TempFolder.h"

extern char** environ;

namespace kolbrisk {
namespace {

using game::GameSaveFileSerializer;

// Under the sanitizers, which look for memory faults at several times the cost (74 s against 42 s
// in Release on two cores, the longest test of that run), half the lives still kill in every
// phase; the Release run kills all of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int KILLS = 110;
#else
constexpr int KILLS = 220;
#endif
// One life in eight ends during start-up (the game needs 20 to 60 ms to reach its first move),
// the others up to this long into play: a few turns, sometimes a game over.
constexpr int LONGEST_PLAY_MS = 60;
constexpr int LONGEST_START_UP_MS = 40;

struct Life {
    std::string output;  // everything it printed before it died
};

// When a life ends: during start-up, or a while after the game reached its first move.
struct KillAt {
    bool duringStartUp = false;
    int afterMs = 0;
};

// Starts the game on `folder` (the daily game on `daily` when given), kills it as `at` says and
// returns what it printed.
Life RunAndKill(const std::filesystem::path& folder, int32_t seed, std::optional<int32_t> daily,
                KillAt at) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string folderText = folder.string();
    const std::string seedText = std::to_string(seed);
    const std::string dailyText = daily ? std::to_string(*daily) : "";
    std::vector<const char*> argv = {KOLBRISK_AUTOPLAY, "--data-dir", folderText.c_str(), "--seed",
                                     seedText.c_str()};
    if (daily) {
        argv.push_back("--daily");
        argv.push_back(dailyText.c_str());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(
        posix_spawn(&pid, KOLBRISK_AUTOPLAY, &actions, nullptr, const_cast<char**>(argv.data()),
                    environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);

    Life life;
    char buffer[4096];
    if (!at.duringStartUp) {
        // The start line; the guard only stops a hung test.
        pollfd ready{pipeFds[0], POLLIN, 0};
        while (life.output.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            life.output.append(buffer, static_cast<size_t>(n));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(at.afterMs));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game ended by itself, status " << status;
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        life.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    return life;
}

// The game a start line reports, or none for a new game; nullopt inside when the line is absent.
struct StartLine {
    std::optional<core::GameSave> restored;
    int games = 0;
};

std::optional<StartLine> ReadStartLine(const std::string& output) {
    const size_t end = output.find('\n');
    if (end == std::string::npos) {
        return std::nullopt;  // killed before the game reached its first move
    }
    const auto json = nlohmann::json::parse(output.substr(0, end));
    StartLine line;
    line.games = json.at("games").get<int>();
    if (!json.at("save").is_null()) {
        line.restored = GameSaveFileSerializer::Deserialize(json.at("save").dump());
        EXPECT_TRUE(line.restored.has_value());
    }
    return line;
}

// What the board and the turn cycle hold, without the seed and the play time the start line
// leaves out, with the tiles in one order.
core::GameSave Comparable(core::GameSave save) {
    save.Seed = 0;
    save.TimeSeconds = 0;
    std::sort(save.Tiles.begin(), save.Tiles.end(), [](const auto& a, const auto& b) {
        return std::tie(a.X, a.Y, a.Number) < std::tie(b.X, b.Y, b.Number);
    });
    return save;
}

// Tells whether a save is the state of its own game at the start of the turn after its last
// move: its seed and moves replayed on a fresh board give the same save. A save that continues
// the game checked before is replayed on from there, so a run replays each game about once.
// One checker for both slots, since only one game world may exist at a time: a switch of slot
// replays the other slot's game from its start.
class TurnStartCheck {
public:
    bool IsARealTurnStart(const core::GameSave& save) {
        if (!Continues(save)) {
            _game.reset();
            _folder = std::make_unique<test::TempFolder>();
            _game = std::make_unique<scenes::HeadlessGame>(scenes::GameSettings{}, _folder->Path(),
                                                           true);
            _game->NewGame(save.Seed);
            _seed = save.Seed;
        }
        for (size_t i = _game->Turns().size(); i < save.TurnsData.size(); ++i) {
            const core::TurnData& turn = save.TurnsData[i];
            if (_game->Play(turn.Tile1Idx, turn.Tile2Idx)) {
                _game.reset();
                return false;
            }
        }
        const std::optional<core::GameSave> replayed =
            GameSaveFileSerializer::Deserialize(_folder->Contents("gamesave.json"));
        return replayed && Comparable(*replayed) == Comparable(save);
    }

private:
    bool Continues(const core::GameSave& save) const {
        if (!_game || _seed != save.Seed || _game->IsGameOver()) {
            return false;
        }
        const std::vector<core::TurnData>& played = _game->Turns();
        return played.size() <= save.TurnsData.size() &&
               std::equal(played.begin(), played.end(), save.TurnsData.begin());
    }

    std::unique_ptr<test::TempFolder> _folder;  // outlives the game that saves into it
    std::unique_ptr<scenes::HeadlessGame> _game;
    int32_t _seed = 0;
};

// The daily game's seed for every daily life: its games, restarts included, all start from it.
constexpr int32_t DAILY_SEED = 20261225;

// One save slot as the last kill left it.
struct Slot {
    std::string_view fileName;
    std::optional<core::GameSave> saved;
    std::optional<std::string> text;
};

TEST(KillTest, NothingIsLostWhenTheGameIsKilledAtRandomMoments) {
    test::TempFolder folder;
    engine::Storage storage(folder.Path());
    const scenes::GameSettings settings;
    game::GameSaveFileManager saves(
        storage, {settings.width, settings.height, settings.nextTilesHeight, settings.points});
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> playMs(0, LONGEST_PLAY_MS);
    std::uniform_int_distribution<int> startUpMs(0, LONGEST_START_UP_MS);
    std::uniform_int_distribution<int> eighth(0, 7);
    std::uniform_int_distribution<int> coin(0, 1);

    TurnStartCheck check;
    Slot slots[] = {{game::GameSaveFileManager::FILE_NAME, {}, {}},
                    {game::GameSaveFileManager::DAILY_FILE_NAME, {}, {}}};
    int bestScore = 0;
    int games = 0;
    std::string scores;
    int resumed = 0;
    int resumedDaily = 0;
    int newGames = 0;
    int killedBeforeFirstMove = 0;
    int endedUncounted = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        const bool duringStartUp = eighth(random) == 0;
        const KillAt at{duringStartUp, duringStartUp ? startUpMs(random) : playMs(random)};
        const bool daily = coin(random) == 1;
        SCOPED_TRACE(daily ? "daily game" : "normal game");
        Slot& played = slots[daily ? 1 : 0];
        Slot& other = slots[daily ? 0 : 1];
        const Life life = RunAndKill(folder.Path(), 1000 + kill,
                                     daily ? std::optional<int32_t>(DAILY_SEED) : std::nullopt, at);

        const std::optional<StartLine> start = ReadStartLine(life.output);
        if (!start) {
            ++killedBeforeFirstMove;
        } else if (played.saved) {
            ASSERT_TRUE(start->restored.has_value()) << "a saved game was not resumed";
            EXPECT_EQ(Comparable(*start->restored), Comparable(*played.saved));
            ++(daily ? resumedDaily : resumed);
        } else {
            EXPECT_FALSE(start->restored.has_value());
            ++newGames;
        }

        // The slot this life did not play is exactly as it was.
        EXPECT_EQ(storage.Read(other.fileName), other.text) << "the other slot changed";
        const std::optional<std::string> text = storage.Read(played.fileName);
        std::optional<core::GameSave> now;
        if (text) {
            now = GameSaveFileSerializer::Deserialize(*text);
            ASSERT_TRUE(now.has_value()) << "damaged save: " << *text;
            ASSERT_TRUE(saves.IsValid(*now)) << *text;
            if (daily) {
                EXPECT_EQ(now->Seed, DAILY_SEED);
            }
            // A save the last kill left already passed.
            if (now != played.saved) {
                ASSERT_TRUE(check.IsARealTurnStart(*now)) << *text;
            }
        }

        const engine::Prefs prefs(storage);
        const int bestNow = prefs.GetInt(shell::PrefsManager::BEST_SCORE);
        const int gamesNow = prefs.GetInt(shell::PrefsManager::GAME_NUMBER);
        EXPECT_GE(bestNow, bestScore);
        EXPECT_GE(gamesNow, games);
        // A game in progress at the last kill that has no save now has ended, and is counted
        // unless the kill fell between the end of the game, which deletes the save, and the
        // count that follows it in the same frame.
        if (played.saved && !now && gamesNow == games) {
            ++endedUncounted;
        }

        const std::string scoresNow = storage.Read(shell::GameScoreManager::FILE_NAME).value_or("");
        EXPECT_EQ(scoresNow.substr(0, scores.size()), scores) << "the scores file lost lines";
        EXPECT_TRUE(scoresNow.empty() || scoresNow.back() == '\n') << "a half line";

        played.saved = now;
        played.text = text;
        bestScore = bestNow;
        games = gamesNow;
        scores = scoresNow;
    }
    const auto lines = std::count(scores.begin(), scores.end(), '\n');
    std::cout << "[ kill     ] " << KILLS << " kills: " << resumed << " resumed normal games, "
              << resumedDaily << " resumed daily games, " << newGames << " new games, "
              << killedBeforeFirstMove << " killed before the first move; " << games
              << " games finished, " << lines << " score lines, " << endedUncounted
              << " killed between a game's end and its count\n";
    // The run covers what it is for: resumes of both slots, and games that ended between kills.
    EXPECT_GT(resumed, KILLS / 8);
    EXPECT_GT(resumedDaily, KILLS / 8);
    EXPECT_GT(games, 0);
}

}  // namespace
}  // namespace kolbrisk
