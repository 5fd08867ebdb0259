// The game on a data folder that stops taking writes while it plays: read-only, full (a file-size
// limit) or deleted. The game plays on as if nothing happened, the last good save stays whole,
// and once the folder takes writes again the next turn is saved.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Storage.h"
#include "game/GameSaveFileSerializer.h"
#include "scenes/HeadlessGame.h"
#include "support/FileSizeLimit.h"
#include "scenes/GreedyPlayer.h"
#include "support/TempFolder.h"

namespace kolbrisk {
namespace {

namespace fs = std::filesystem;

constexpr const char* SAVE = "gamesave.json";

// Makes the folder refuse new files until the returned object is dropped.
using Fault = std::function<std::shared_ptr<void>(const fs::path& folder)>;

std::shared_ptr<void> ReadOnly(const fs::path& folder) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    std::shared_ptr<void> undo(nullptr, [folder](void*) {
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove(folder / "gamesave.json.tmp");
    });
    if (::access(folder.c_str(), W_OK) == 0) {
        // Root writes through any permission; a directory where the staging file goes refuses
        // the write the same way a read-only folder does.
        fs::permissions(folder, fs::perms::owner_all);
        fs::create_directory(folder / "gamesave.json.tmp");
    }
    return undo;
}

std::shared_ptr<void> Full(const fs::path&) {
    // Well under one save: every write breaks off part-way.
    return std::make_shared<test::FileSizeLimit>(64);
}

std::shared_ptr<void> Deleted(const fs::path& folder) {
    fs::remove_all(folder);
    return nullptr;
}

struct Case {
    const char* name;
    Fault fault;
    bool saveSurvives;  // the last good save is still there during the fault
};

// Plays greedy moves until `turns` more turns have been played or the game ended.
void PlayTurns(scenes::HeadlessGame& game, int turns) {
    for (int i = 0; i < turns && !game.IsGameOver(); ++i) {
        const auto move = scenes::GreedyMove(game);
        ASSERT_TRUE(move.has_value());
        ASSERT_EQ(game.Play(move->first, move->second), std::nullopt);
    }
}

TEST(DiskFaultTest, GamePlaysOnThroughAFolderThatTakesNoWritesAndSavesAgainAfter) {
    const Case cases[] = {
        {"read-only folder", ReadOnly, true},
        {"full disk", Full, true},
        {"folder deleted while playing", Deleted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder root;
        const fs::path folder = root.Path() / "data";
        scenes::HeadlessGame game({}, folder, true);
        game.NewGame(7);
        PlayTurns(game, 6);
        const std::optional<std::string> before = engine::Storage(folder).Read(SAVE);
        ASSERT_TRUE(before.has_value());

        {
            const std::shared_ptr<void> fault = c.fault(folder);
            PlayTurns(game, 5);
            ASSERT_FALSE(game.IsGameOver());
            EXPECT_TRUE(game.WaitingForMove());
            if (c.saveSurvives) {
                EXPECT_EQ(root.Contents("data/gamesave.json"), *before);
            }
        }

        // The fault is over (a deleted folder stays deleted: the game makes it again).
        PlayTurns(game, 1);
        ASSERT_FALSE(game.IsGameOver());
        const std::optional<std::string> after = engine::Storage(folder).Read(SAVE);
        ASSERT_TRUE(after.has_value());
        const auto saved = game::GameSaveFileSerializer::Deserialize(*after);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->TurnsData.size(), game.Turns().size());
        EXPECT_EQ(saved->Score, game.Score());
        EXPECT_EQ(saved->RandomState, game.RandomState());
    }
}

}  // namespace
}  // namespace kolbrisk
