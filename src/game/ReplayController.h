// The replay mode's driver: a recorded game (seed and moves) played on the game core, shown at
// any of its moves on a board built like the game screen's, with play/pause, single steps, a
// speed and a scrubber. It only ever reads the core; it submits, saves and records nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameCore.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "shell/SceneController.h"

namespace kolbrisk::engine {
class Slider;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::rules {
class Grid;
}

namespace kolbrisk::game {

class BoardCaption;
class ComboIndicator;
class EventCaptions;

// On the replay scene's object "ReplayController".
class ReplayController : public engine::Component, public shell::SceneController {
public:
    // The speeds the speed button steps through, in moves per second.
    static constexpr float SPEEDS[] = {1, 2, 4, 8};

    // Scene links; any may be null in a test that reads only the board.
    rules::Grid* grid = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* moveText = nullptr;
    engine::Text* playText = nullptr;
    engine::Text* speedText = nullptr;
    engine::Slider* scrubber = nullptr;
    ComboIndicator* comboIndicator = nullptr;
    EventCaptions* eventCaptions = nullptr;
    BoardCaption* boardCaption = nullptr;
    // Leaves the replay (the app goes back to the main menu).
    std::function<void()> onBack;
    // True while the position shown is the end of a game that ended, as the game screen's own
    // flag is at its game over; the lost tile's marker reads it.
    bool gameOver = false;

    explicit ReplayController(const core::CoreRules& rules = {}) : _core(rules), _rules(rules) {}

    // Takes the game to watch and shows its first board. Moves from the first illegal one on
    // are dropped, so a damaged file still shows what it can; `Error()` then says why. A dead
    // seed leaves nothing to watch and throws std::invalid_argument.
    void Load(int32_t seed, const std::vector<std::pair<int, int>>& moves);

    // Shows the board after `move` moves (clamped to the game); stops nothing.
    void ShowMove(int move);
    void StepForward();
    void StepBack();
    void TogglePlay();
    void Pause() { SetPlaying(false); }
    void CycleSpeed();

    int Position() const { return _position; }
    int MoveCount() const { return static_cast<int>(_moves.size()); }
    bool Playing() const { return _playing; }
    float Speed() const { return SPEEDS[_speedIndex]; }
    const std::string& Error() const { return _error; }
    // The game as loaded: its seed and its legal moves.
    int32_t Seed() const { return _seed; }
    const std::vector<std::pair<int, int>>& Moves() const { return _moves; }
    // The core at the position shown.
    const core::GameCore& Core() const { return _core; }

    void Update() override;
    void HideScene(shell::SceneName nextScene,
                   std::shared_ptr<shell::HideSceneContext> context) override;
    void ShowScene(shell::SceneName prevScene) override;

private:
    void Rewind();
    void PlayNext();
    void ShowTurnCaptions();
    // One banner after the other, each for as long as it shows in play.
    engine::Routine ShowCombos(std::vector<int> multipliers);
    void Draw();
    void SetPlaying(bool playing);

    core::GameCore _core;
    core::CoreRules _rules;
    int32_t _seed = 0;
    std::vector<std::pair<int, int>> _moves;
    std::string _error;
    int _position = 0;
    bool _playing = false;
    int _speedIndex = 0;
    double _sinceStep = 0;
    engine::RoutineHandle _combos;
};

}  // namespace kolbrisk::game
