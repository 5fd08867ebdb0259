// The game killed at random moments (SIGKILL, no chance to clean up) and started again on the
// same data folder, a few hundred times over, with fixed seeds so a run repeats. After every
// kill the save file must hold a state the game really had at the start of a turn (checked by
// replaying its moves), the next start must resume exactly that game or, with no save, a new one
// because the last had ended; the preferences never go backwards and the scores file only ever
// gains whole lines.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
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

using game::GameSave;
using game::GameSaveFileSerializer;

constexpr int KILLS = 220;
// Kills land from before the first frame to well into play: the game needs about 25 ms to
// reach its first move.
constexpr int LONGEST_LIFE_MS = 120;

struct Life {
    std::string output;  // everything it printed before it died
};

// Starts the game on `folder`, kills it after `lifeMs` and returns what it printed.
Life RunAndKill(const std::filesystem::path& folder, int32_t seed, int lifeMs) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string folderText = folder.string();
    const std::string seedText = std::to_string(seed);
    const char* argv[] = {KOLBRISK_AUTOPLAY, "--data-dir",     folderText.c_str(),
                          "--seed",          seedText.c_str(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(
        posix_spawn(&pid, KOLBRISK_AUTOPLAY, &actions, nullptr, const_cast<char**>(argv), environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game ended by itself, status " << status;
    Life life;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        life.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    return life;
}

// The game a start line reports, or none for a new game; nullopt inside when the line is absent.
struct StartLine {
    std::optional<GameSave> restored;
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
GameSave Comparable(GameSave save) {
    save.Seed = 0;
    save.TimeSeconds = 0;
    std::sort(save.Tiles.begin(), save.Tiles.end(), [](const auto& a, const auto& b) {
        return std::tie(a.X, a.Y, a.Number) < std::tie(b.X, b.Y, b.Number);
    });
    return save;
}

// Whether `save` is the state of its own game at the start of the turn after its last move: the
// seed and the moves replayed on a fresh board give the same save.
bool IsARealTurnStart(const GameSave& save) {
    test::TempFolder replayFolder;
    {
        scenes::HeadlessGame replay({}, replayFolder.Path(), true);
        replay.NewGame(save.Seed);
        for (const game::TurnData& turn : save.TurnsData) {
            if (replay.Play(turn.Tile1Idx, turn.Tile2Idx)) {
                return false;
            }
        }
    }
    const std::optional<GameSave> replayed =
        GameSaveFileSerializer::Deserialize(replayFolder.Contents("gamesave.json"));
    return replayed && Comparable(*replayed) == Comparable(save);
}

TEST(KillTest, NothingIsLostWhenTheGameIsKilledAtRandomMoments) {
    test::TempFolder folder;
    engine::Storage storage(folder.Path());
    const scenes::GameSettings settings;
    game::GameSaveFileManager saves(
        storage, {settings.width, settings.height, settings.nextTilesHeight, settings.points});
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> lifeMs(0, LONGEST_LIFE_MS);

    std::optional<GameSave> saved;  // the save file after the last kill
    int bestScore = 0;
    int games = 0;
    std::string scores;
    int resumed = 0;
    int newGames = 0;
    int killedBeforeFirstMove = 0;
    int endedUncounted = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        const Life life = RunAndKill(folder.Path(), 1000 + kill, lifeMs(random));

        const std::optional<StartLine> start = ReadStartLine(life.output);
        if (!start) {
            ++killedBeforeFirstMove;
        } else if (saved) {
            ASSERT_TRUE(start->restored.has_value()) << "a saved game was not resumed";
            EXPECT_EQ(Comparable(*start->restored), Comparable(*saved));
            ++resumed;
        } else {
            EXPECT_FALSE(start->restored.has_value());
            ++newGames;
        }

        const std::optional<std::string> text = storage.Read(game::GameSaveFileManager::FILE_NAME);
        std::optional<GameSave> now;
        if (text) {
            now = GameSaveFileSerializer::Deserialize(*text);
            ASSERT_TRUE(now.has_value()) << "damaged save: " << *text;
            ASSERT_TRUE(saves.IsValid(*now)) << *text;
            ASSERT_TRUE(IsARealTurnStart(*now)) << *text;
        }

        const engine::Prefs prefs(storage);
        const int bestNow = prefs.GetInt(shell::PrefsManager::BEST_SCORE);
        const int gamesNow = prefs.GetInt(shell::PrefsManager::GAME_NUMBER);
        EXPECT_GE(bestNow, bestScore);
        EXPECT_GE(gamesNow, games);
        // A game in progress at the last kill that has no save now has ended, and is counted
        // unless the kill fell between the end of the game, which deletes the save, and the
        // count that follows it in the same frame.
        if (saved && !now && gamesNow == games) {
            ++endedUncounted;
        }

        const std::string scoresNow = storage.Read(shell::GameScoreManager::FILE_NAME).value_or("");
        EXPECT_EQ(scoresNow.substr(0, scores.size()), scores) << "the scores file lost lines";
        EXPECT_TRUE(scoresNow.empty() || scoresNow.back() == '\n') << "a half line";

        saved = now;
        bestScore = bestNow;
        games = gamesNow;
        scores = scoresNow;
    }
    const auto lines = std::count(scores.begin(), scores.end(), '\n');
    std::cout << "[ kill     ] " << KILLS << " kills: " << resumed << " resumed games, " << newGames
              << " new games, " << killedBeforeFirstMove << " killed before the first move; "
              << games << " games finished, " << lines << " score lines, " << endedUncounted
              << " killed between a game's end and its count\n";
    // The run covers what it is for: resumes, and games that ended between kills.
    EXPECT_GT(resumed, KILLS / 4);
    EXPECT_GT(games, 0);
}

}  // namespace
}  // namespace kolbrisk
