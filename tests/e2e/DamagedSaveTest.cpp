// A save file that cannot be played, met by the whole app at start-up: the game deletes it and
// opens a new game, every time the same way, and the player's records stay. A save of seed 0
// whose random state is alive is a game like any other and resumes.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "core/GameSave.h"
#include "game/GameSaveFileManager.h"
#include "game/GameSaveFileSerializer.h"
#include "shell/PrefsManager.h"
#include "support/TempFolder.h"

namespace kolbrisk {
namespace {


// A game as a save holds it on the 6 x 7 board, from seed 0 on a live random state.
core::GameSave LiveGame() {
    core::GameSave save;
    save.Seed = 0;
    save.RandomState = 1234567;
    save.Score = 420;
    save.Barriers = 1;
    save.BarrierPoints = 3;
    save.TimeSeconds = 95;
    save.Tiles = {{0, 0, 2}, {1, 0, 1}, {2, 0, 3}, {3, 0, 5}, {4, 0, 1},
                  {5, 0, 2}, {0, 1, 3}, {5, 1, 4}, {2, 7, 1}, {5, 8, 3}};
    save.TurnsData = {{0, 1, 12}, {6, 7, 0}, {2, 8, 408}};
    return save;
}

struct Start {
    int status = -1;
    nlohmann::json line;  // the start line; null when the game printed none
};

// The whole app on `folder` until its game waits for its first move, then it stops.
Start StartTheApp(const test::TempFolder& folder) {
    const std::string command =
        std::string(KOLBRISK_AUTOPLAY) + " --games 0 --data-dir '" + folder.Path().string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    Start start;
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        output.append(buffer, n);
    }
    start.status = pclose(pipe.release());
    if (const size_t end = output.find('\n'); end != std::string::npos) {
        start.line = nlohmann::json::parse(output.substr(0, end));
    }
    return start;
}

constexpr int BEST = 5000;
constexpr int HIGHEST = 11;
constexpr int GAMES = 7;

void PlantRecords(engine::Storage& storage) {
    engine::Prefs prefs(storage);
    prefs.SetInt(shell::PrefsManager::BEST_SCORE, BEST);
    prefs.SetInt(shell::PrefsManager::MAX_NUMBER, HIGHEST);
    prefs.SetInt(shell::PrefsManager::GAME_NUMBER, GAMES);
    ASSERT_TRUE(prefs.Save());
}

TEST(DamagedSaveTest, AnUnplayableSaveGivesANewGameOnEveryStartAndKeepsTheRecords) {
    const auto damaged = [](std::function<void(core::GameSave&)> damage) {
        core::GameSave save = LiveGame();
        damage(save);
        return game::GameSaveFileSerializer::Serialize(save);
    };
    const std::string live = game::GameSaveFileSerializer::Serialize(LiveGame());
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        // Every draw from a dead state gives 0: the core refuses to play on from one.
        {"dead random state 0", damaged([](core::GameSave& s) { s.RandomState = 0; })},
        {"dead random state 2147483647", damaged([](core::GameSave& s) { s.RandomState = 2147483647; })},
        {"dead random state 4294967294", damaged([](core::GameSave& s) { s.RandomState = 4294967294; })},
        {"negative barriers", damaged([](core::GameSave& s) { s.Barriers = -1; })},
        {"more combo points than a row holds", damaged([](core::GameSave& s) { s.BarrierPoints = 7; })},
        {"score 0", damaged([](core::GameSave& s) { s.Score = 0; })},
        {"truncated", live.substr(0, live.size() / 2)},
        {"not JSON", "this is no saved game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        engine::Storage storage(folder.Path());
        PlantRecords(storage);
        folder.Put(game::GameSaveFileManager::FILE_NAME, c.text);
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(testing::Message() << "start " << start);
            const Start run = StartTheApp(folder);
            EXPECT_EQ(run.status, 0);
            ASSERT_TRUE(run.line.is_object()) << "the game never opened";
            EXPECT_TRUE(run.line.at("save").is_null()) << "not a new game";
            EXPECT_FALSE(storage.Exists(game::GameSaveFileManager::FILE_NAME));
            const engine::Prefs prefs(storage);
            EXPECT_EQ(prefs.GetInt(shell::PrefsManager::BEST_SCORE), BEST);
            EXPECT_EQ(prefs.GetInt(shell::PrefsManager::MAX_NUMBER), HIGHEST);
            EXPECT_EQ(prefs.GetInt(shell::PrefsManager::GAME_NUMBER), GAMES);
        }
    }
}

TEST(DamagedSaveTest, ASaveOfSeedZeroWithALiveRandomStateResumes) {
    const test::TempFolder folder;
    engine::Storage storage(folder.Path());
    PlantRecords(storage);
    const std::string live = game::GameSaveFileSerializer::Serialize(LiveGame());
    folder.Put(game::GameSaveFileManager::FILE_NAME, live);
    const Start run = StartTheApp(folder);
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.line.is_object());
    const std::optional<core::GameSave> resumed =
        game::GameSaveFileSerializer::Deserialize(run.line.at("save").dump());
    ASSERT_TRUE(resumed.has_value()) << run.line.dump();
    EXPECT_EQ(resumed->RandomState, LiveGame().RandomState);
    EXPECT_EQ(resumed->Score, LiveGame().Score);
    EXPECT_EQ(resumed->TurnsData, LiveGame().TurnsData);
    EXPECT_EQ(storage.Read(game::GameSaveFileManager::FILE_NAME), live) << "the save was touched";
}

}  // namespace
}  // namespace kolbrisk
