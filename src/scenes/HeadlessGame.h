// The game without a window, played move by move through the real components on a fast clock:
// every wait and animation ends on the next frame. Tests, the kill test's runs and the turn
// record play through it; replays, self-play and the score service's check play on the game
// core instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TurnData.h"
#include "engine/headless/Harness.h"
#include "scenes/GameScene.h"
#include "scenes/GameSettings.h"

namespace kolbrisk::scenes {

class HeadlessGame {
public:
    // Frame duration of the fast clock, in seconds: longer than any wait of the game.
    static constexpr double FAST_FRAME = 1000;

    // An empty folder means a fresh temporary one. `saveGames` false skips the save file, which
    // replays do not need. With service addresses the game goes online: a score address submits
    // the finished game, a statistics address reports its usage events.
    explicit HeadlessGame(const GameSettings& settings = {}, std::filesystem::path dataFolder = {},
                          bool saveGames = false, GameServices services = {});
    ~HeadlessGame();

    // Starts a new game from `seed` and runs until it waits for the first move.
    void NewGame(int32_t seed);
    // Restores the saved game, or starts a new random one, as opening the game screen does.
    void StartGame();
    // Plays the swap of the tiles at two cell indices (x + y × width) to the end of its turn.
    // Returns a description of why the move is illegal, or none when it was played.
    std::optional<std::string> Play(int index1, int index2);

    bool WaitingForMove() const;
    bool IsGameOver() const;
    int Score() const;
    int MaxNumber() const;
    int64_t RandomState() const;
    std::string Board() const;
    const std::vector<core::TurnData>& Turns() const;

    // Steps the clock, in real time while transfers are under way, until nothing waits to be
    // sent: a finished game's submission has had an answer or failed, and the statistics have
    // sent what was queued or switched themselves off. False when `limitSeconds` ran out.
    bool FlushOnline(double limitSeconds = 10);

    engine::Harness& harness() { return _harness; }
    GameScene& scene() { return *_scene; }

private:
    bool RunUntilSettled();
    std::unique_ptr<engine::Http> _http;  // declared first: outlives the world that uses it
    engine::Harness _harness;
    GameScene* _scene = nullptr;
};

}  // namespace kolbrisk::scenes
