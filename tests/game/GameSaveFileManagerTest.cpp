// The save file on disk: a game comes back exactly, and any file that cannot be a game of this
// board is deleted (an empty one is left alone) so the next start is a clean new game.
#include "game/GameSaveFileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "SampleGameSave.h"
#include "game/GameSaveFileSerializer.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace kolbrisk::game {
namespace {

namespace fs = std::filesystem;

// Drives a save manager against a real temporary folder and checks both what it returns and what
// is left on disk. Games go in through Save, while broken text is put straight into the folder,
// and Load then has to tell a playable game from a damaged one. Load and IsValid share the same
// view of the board's limits, and apart from an empty file, what Load refuses it also deletes.
class GameSaveFileManagerTest : public ::testing::Test {
protected:
    bool SaveFileExists() const { return fs::exists(folder.Path() / "gamesave.json"); }

    // The order of these three matters: storage is built on the folder's path and the manager on
    // storage, and members are built in the order they are declared and destroyed in reverse.
    kolbrisk::test::TempFolder folder;
    engine::Storage storage{folder.Path()};
    GameSaveFileManager manager{storage,
                                {.width = 6, .height = 7, .nextTilesHeight = 2, .points = 6}};
};

TEST_F(GameSaveFileManagerTest, SavedGameLoadsBackExactly) {
    core::GameSave save = test::SampleGameSave();
    ASSERT_TRUE(manager.Save(save));
    EXPECT_EQ(folder.Contents("gamesave.json"), GameSaveFileSerializer::Serialize(save));

    EXPECT_EQ(manager.Load(), save);
    EXPECT_EQ(manager.Load(), save);

    save.Score += 1;
    save.TurnsData.push_back({3, 9, -7});
    ASSERT_TRUE(manager.Save(save));
    EXPECT_EQ(manager.Load(), save);
}

// A daily game and a normal game wait side by side: each slot writes, reads and deletes only
// its own file, in the same form.
TEST_F(GameSaveFileManagerTest, TheDailySlotKeepsItsOwnGame) {
    GameSaveFileManager daily{storage,
                              {.width = 6, .height = 7, .nextTilesHeight = 2, .points = 6},
                              GameSaveFileManager::DAILY_FILE_NAME};
    core::GameSave normal = test::SampleGameSave();
    core::GameSave dailyGame = test::SampleGameSave();
    dailyGame.Seed += 1;
    dailyGame.Score += 10;
    ASSERT_TRUE(manager.Save(normal));
    ASSERT_TRUE(daily.Save(dailyGame));
    EXPECT_EQ(folder.Contents("dailysave.json"), GameSaveFileSerializer::Serialize(dailyGame));
    EXPECT_EQ(manager.Load(), normal);
    EXPECT_EQ(daily.Load(), dailyGame);

    ASSERT_TRUE(daily.Delete());
    EXPECT_EQ(daily.Load(), std::nullopt);
    EXPECT_EQ(manager.Load(), normal);
    ASSERT_TRUE(daily.Save(dailyGame));
    ASSERT_TRUE(manager.Delete());
    EXPECT_EQ(daily.Load(), dailyGame);
}

TEST_F(GameSaveFileManagerTest, NoFileGivesNone) {
    EXPECT_EQ(manager.Load(), std::nullopt);
    // Deleting what isn't there counts as success, so a caller need not check for a file first.
    EXPECT_TRUE(manager.Delete());
    EXPECT_FALSE(SaveFileExists());
}

TEST_F(GameSaveFileManagerTest, DeleteRemovesTheSave) {
    ASSERT_TRUE(manager.Save(test::SampleGameSave()));
    EXPECT_TRUE(manager.Delete());
    EXPECT_FALSE(SaveFileExists());
    EXPECT_EQ(manager.Load(), std::nullopt);
}

struct Implausible {
    const char* name;
    std::function<void(core::GameSave&)> damage;
};

TEST_F(GameSaveFileManagerTest, ImplausibleGamesAreRejectedAndDeleted) {
    const Implausible cases[] = {
        {"score 0", [](core::GameSave& s) { s.Score = 0; }},
        {"negative score", [](core::GameSave& s) { s.Score = -5; }},
        {"five tiles", [](core::GameSave& s) { s.Tiles.resize(5); }},
        {"one tile on the bottom row",
         [](core::GameSave& s) {
             for (size_t i = 1; i < 6; ++i) {
                 s.Tiles[i].Y = 2 + static_cast<int>(i);
             }
         }},
        {"column 7", [](core::GameSave& s) { s.Tiles[6].X = 7; }},
        {"column 6, just off the board", [](core::GameSave& s) { s.Tiles[6].X = 6; }},
        {"row 9", [](core::GameSave& s) { s.Tiles[6].Y = 9; }},
        {"negative column", [](core::GameSave& s) { s.Tiles[6].X = -1; }},
        {"negative row", [](core::GameSave& s) { s.Tiles[6].Y = -1; }},
        {"number 0", [](core::GameSave& s) { s.Tiles[7].Number = 0; }},
        {"negative number", [](core::GameSave& s) { s.Tiles[7].Number = -3; }},
        // Merges of such numbers overflowed the score and the advance.
        {"number beyond any game",
         [](core::GameSave& s) { s.Tiles[7].Number = GameSaveFileManager::MAX_NUMBER + 1; }},
        {"score beyond any game",
         [](core::GameSave& s) { s.Score = GameSaveFileManager::MAX_SCORE + 1; }},
        {"two tiles in one cell",
         [](core::GameSave& s) {
             s.Tiles.push_back({5, 8, 1});
         }},
        {"negative random state", [](core::GameSave& s) { s.RandomState = -1; }},
        {"random state that wraps when stepped",
         [](core::GameSave& s) { s.RandomState = INT64_MAX / 16807 + 1; }},
        {"negative barriers", [](core::GameSave& s) { s.Barriers = -1; }},
        {"negative combo points", [](core::GameSave& s) { s.BarrierPoints = -1; }},
        {"more combo points than a row holds", [](core::GameSave& s) { s.BarrierPoints = 7; }},
    };
    for (const Implausible& c : cases) {
        SCOPED_TRACE(c.name);
        core::GameSave save = test::SampleGameSave();
        c.damage(save);
        EXPECT_FALSE(manager.IsValid(save));

        ASSERT_TRUE(manager.Save(save));
        EXPECT_EQ(manager.Load(), std::nullopt);
        EXPECT_FALSE(SaveFileExists());
    }
}

TEST_F(GameSaveFileManagerTest, GamesAtTheEdgesOfTheBoardAreAccepted) {
    core::GameSave save = test::SampleGameSave();
    save.Tiles = {{0, 0, 1}, {5, 0, 1}, {0, 8, 1}, {5, 8, 1}, {0, 7, 1}, {5, 6, 1}};
    save.Score = 1;
    EXPECT_TRUE(manager.IsValid(save));
    save.Tiles[1].Number = GameSaveFileManager::MAX_NUMBER;
    save.Score = GameSaveFileManager::MAX_SCORE;
    save.TimeSeconds = GameSaveFileManager::MAX_TIME_SECONDS;
    save.BarrierPoints = 6;
    save.Barriers = 0;
    save.RandomState = 0;
    EXPECT_TRUE(manager.IsValid(save));
    save.RandomState = INT64_MAX / 16807;
    EXPECT_TRUE(manager.IsValid(save));
}

TEST_F(GameSaveFileManagerTest, EmptyFileGivesNoneAndStays) {
    folder.Put("gamesave.json", "");
    EXPECT_EQ(manager.Load(), std::nullopt);
    EXPECT_TRUE(SaveFileExists());

    ASSERT_TRUE(manager.Save(test::SampleGameSave()));
    EXPECT_EQ(manager.Load(), test::SampleGameSave());
}

TEST_F(GameSaveFileManagerTest, UnreadableFilesAreRejectedAndDeleted) {
    std::string valid = GameSaveFileSerializer::Serialize(test::SampleGameSave());
    // These fail at different stages. An empty object does deserialize, into a game with score 0,
    // and is refused as implausible, while the cut texts do not parse. The four zero bytes need
    // their explicit length, since a string built from the literal alone would end at the first
    // zero. The padded text is one byte over the cap.
    const std::string cases[] = {
        "{}",
        "{",
        "garbage",
        valid.substr(0, valid.size() / 2),
        valid.substr(0, valid.size() - 1),
        std::string("\0\0\0\0", 4),
        R"({"se":1,"rs":"99","sc":36})",
        // A valid save padded past the size cap.
        valid + std::string(GameSaveFileManager::MAX_FILE_BYTES + 1 - valid.size(), ' '),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        folder.Put("gamesave.json", text);
        EXPECT_EQ(manager.Load(), std::nullopt);
        EXPECT_FALSE(SaveFileExists());
    }
    // Exactly at the cap it is still a save.
    folder.Put("gamesave.json",
               valid + std::string(GameSaveFileManager::MAX_FILE_BYTES - valid.size(), ' '));
    // Trailing spaces are therefore accepted, and the padded case above was refused for its
    // length.
    EXPECT_EQ(manager.Load(), test::SampleGameSave());
}

TEST_F(GameSaveFileManagerTest, SavesThatOverflowedOnTheBoardAreRejectedAndDeleted) {
    // Kept in the fuzz corpus: three tiles of 2 000 000 000 in a row overflowed the merge score,
    // tiles of 2 147 483 647 the next advance number, and a play time of 2 147 483 647 s its
    // rounding at the next save.
    for (const char* name : {"huge-numbers.json", "top-number.json", "huge-play-time.json"}) {
        SCOPED_TRACE(name);
        std::ifstream file(std::string(KOLBRISK_SOURCE_DIR) + "/fuzz/corpus/SaveFileFuzzer/" +
                           name);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        // Shows that these files are well formed, so the refusal below comes from the limits on
        // values. It also stops the test if a file could not be opened, since the text would then
        // be empty, and empty text does not deserialize.
        ASSERT_TRUE(GameSaveFileSerializer::Deserialize(text).has_value());
        folder.Put("gamesave.json", text);
        EXPECT_EQ(manager.Load(), std::nullopt);
        EXPECT_FALSE(SaveFileExists());
    }
}

TEST_F(GameSaveFileManagerTest, InterruptedOrFailedSaveKeepsThePreviousGame) {
    core::GameSave previous = test::SampleGameSave();
    ASSERT_TRUE(manager.Save(previous));
    core::GameSave next = previous;
    next.Score += 100;
    next.TurnsData.push_back({1, 2, 100});

    // A crash after the new content was staged, before it replaced the old file.
    std::string staged = GameSaveFileSerializer::Serialize(next);
    folder.Put("gamesave.json.tmp", staged.substr(0, staged.size() / 2));
    EXPECT_EQ(manager.Load(), previous);

    {
        kolbrisk::test::FileSizeLimit diskFull(staged.size() / 2);
        EXPECT_FALSE(manager.Save(next));
    }
    EXPECT_EQ(manager.Load(), previous);

    ASSERT_TRUE(manager.Save(next));
    EXPECT_EQ(manager.Load(), next);
}

}  // namespace
}  // namespace kolbrisk::game
