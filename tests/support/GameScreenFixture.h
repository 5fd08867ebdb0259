// The app's root scene with the real game scene shown through the scenes manager, on the test
// clock (1/60 s frames), with helpers to lay out the board, drag tiles, tap interface buttons
// and record the usage events of the screen.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Http.h"
#include "engine/Math.h"
#include "game/UsageEvent.h"
#include "protocol/GlobalRank.h"
#include "scenes/GameScene.h"
#include "shell/ServiceAddresses.h"
#include "support/RootFixture.h"

namespace kolbrisk::engine {
class Button;
}

namespace kolbrisk::test {

struct ScreenSetup {
    int width = 1080;
    int height = 2400;
    // The safe area as fractions of the screen; none is the whole screen.
    std::optional<std::pair<engine::Vec2, engine::Vec2>> safeArea{};
    // The stored best score: 0 makes the first game the tutorial.
    int bestScore = 100;
    // The game's online services; with none the game plays offline.
    shell::ServiceAddresses addresses{};
    // The app's data folder; none is a fresh one that goes with the fixture. A given one keeps
    // the save for the next run of the app.
    std::filesystem::path dataFolder{};
};

struct UsageEventRecord {
    std::string name;
    game::UsageEventParameters parameters;
};

class GameScreenFixture {
public:
    explicit GameScreenFixture(const ScreenSetup& setup = {});

    // Opens the game screen from the main menu, for the daily game on `dailySeed` when given,
    // and steps until the game has started.
    void Show(std::optional<int32_t> dailySeed = std::nullopt);
    // The same for a challenge by link on `seed` against `scoreToBeat`.
    void ShowChallenge(int32_t seed, int scoreToBeat);
    // Back to the main menu, stepped until it has taken over.
    void ShowMenu();
    // Replaces every tile with the picture: top row (row 8) first; digits, '.' for empty.
    void Lay(const std::vector<std::string>& rows);
    engine::Vec2 WorldOf(int x, int y) const;
    // Presses on one cell, drags to another in a few frames and releases there.
    void Drag(int x1, int y1, int x2, int y2);
    void Tap(const engine::Button& button);
    // Steps until the board waits for a move (or the game is over).
    void StepUntilWaiting(double seconds = 20);
    bool WaitingForMove() const;
    std::string BoardRows() const;
    // Opens the game-over panel of a game with `score` and its highest number, and has the score
    // service's answer arrive: once the panel has slid in, its rankings and share buttons work.
    void GameOverWithAnswer(std::shared_ptr<const protocol::GlobalRank> rank, int score = 12345,
                            int maxNumber = 9);

    // Declared first: the network outlives the world whose components use it.
    std::unique_ptr<engine::Http> http;
    RootFixture root;
    scenes::GameScene* s = nullptr;
    std::vector<UsageEventRecord> events;
};

}  // namespace kolbrisk::test
