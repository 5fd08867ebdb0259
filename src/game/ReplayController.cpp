// Every position is the core's own board: a step forward plays one more move on the core, and
// anything else (a step back, the scrubber) replays from the seed, which costs about a
// millisecond for a whole game and keeps no second copy of the rules.
#include "game/ReplayController.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/BoardCaption.h"
#include "game/ComboIndicator.h"
#include "game/EventCaptions.h"
#include "protocol/NumberFormat.h"
#include "rules/Grid.h"
#include "rules/Tile.h"

namespace kolbrisk::game {

void ReplayController::Load(int32_t seed, const std::vector<std::pair<int, int>>& moves) {
    _seed = seed;
    _moves.clear();
    _error.clear();
    _core.NewGame(seed);
    for (const auto& [i1, i2] : moves) {
        if (auto why = _core.WhyIllegal(i1, i2)) {
            // Built piece by piece: g++ 12 warns falsely (-Wrestrict) on a chain of + here.
            _error = "move ";
            _error += std::to_string(_moves.size() + 1);
            _error += ": ";
            _error += *why;
            break;
        }
        _core.Play(i1, i2);
        _moves.emplace_back(i1, i2);
    }
    if (scrubber) {
        scrubber->minValue = 0;
        scrubber->maxValue = static_cast<float>(std::max<size_t>(_moves.size(), 1));
    }
    SetPlaying(false);
    _combos.Stop();
    Rewind();
    Draw();
    // Otherwise a file damaged at its first move would show "MOVE 0 / 0" and nothing else.
    if (!_error.empty() && boardCaption) {
        // Two lines, as the caption's plate holds them: the move, then why.
        std::string line = "Cannot play ";
        line += _error;
        line.replace(line.find(": "), 2, ":\n");
        boardCaption->Show(line);
    }
}

void ReplayController::Rewind() {
    _core.NewGame(_seed);
    _position = 0;
}

void ReplayController::PlayNext() {
    const auto [i1, i2] = _moves[static_cast<size_t>(_position)];
    _core.Play(i1, i2);
    ++_position;
}

void ReplayController::ShowMove(int move) {
    move = std::clamp(move, 0, MoveCount());
    if (move == _position + 1) {
        StepForward();
        return;
    }
    if (move < _position) {
        Rewind();
    }
    while (_position < move) {
        PlayNext();
    }
    // A jump shows no captions, and drops a banner still to come of the move left.
    _combos.Stop();
    if (boardCaption) {
        boardCaption->Hide();
    }
    Draw();
}

void ReplayController::StepForward() {
    if (_position >= MoveCount()) {
        SetPlaying(false);
        return;
    }
    PlayNext();
    Draw();
    ShowTurnCaptions();
}

void ReplayController::StepBack() {
    SetPlaying(false);
    ShowMove(_position - 1);
}

void ReplayController::TogglePlay() {
    if (!_playing && _position >= MoveCount()) {
        ShowMove(0);  // play again from the start, as a video player does
    }
    SetPlaying(!_playing);
}

void ReplayController::CycleSpeed() {
    _speedIndex = (_speedIndex + 1) % static_cast<int>(std::size(SPEEDS));
    if (speedText) {
        speedText->text = std::to_string(static_cast<int>(Speed()));
        speedText->text += "x";
    }
}

void ReplayController::SetPlaying(bool playing) {
    _playing = playing;
    _sinceStep = 0;
    if (playText) {
        playText->text = playing ? "PAUSE" : "PLAY";
    }
}

// The back key leaves as BACK does.
void ReplayController::Update() {
    if (world().input().BackPressed() && onBack) {
        onBack();
        return;
    }
    if (!_playing) {
        return;
    }
    _sinceStep += world().time().deltaTime;
    if (_sinceStep >= 1.0 / Speed()) {
        _sinceStep = 0;
        StepForward();
    }
}

// The captions a player saw for the move just played: a combo banner for every settled sequence
// that merged two groups or more (a move settles once after the swap and once after the drop),
// and the advance line, which play leaves out once the game is over. The lines that teach the combo row and the barrier are left out, since
// they count in the player's preferences how often they were shown.
void ReplayController::ShowTurnCaptions() {
    std::vector<int> combos;
    int removed = 0;
    for (const core::TurnEvent& e : _core.LastTurn().events) {
        if (core::IsCombo(e)) {
            combos.push_back(e.number);
        } else if (e.type == core::TurnEventType::AdvanceRemoved) {
            removed = e.number;
        }
    }
    _combos.Stop();
    if (comboIndicator && !combos.empty()) {
        _combos = StartRoutine(ShowCombos(std::move(combos)));
    }
    if (eventCaptions && removed > 0 && !_core.IsGameOver()) {
        eventCaptions->Advanced(removed, _core.NextAdvanceAt());
    }
}

engine::Routine ReplayController::ShowCombos(std::vector<int> multipliers) {
    ComboIndicator* banner = comboIndicator;
    for (const int multiplier : multipliers) {
        banner->ShowCombo(multiplier);
        co_await engine::WaitWhile{[banner] { return banner->visible; }};
    }
}

void ReplayController::Draw() {
    gameOver = _core.IsGameOver();
    if (grid) {
        grid->RemoveAllTiles();
        const core::Board& cells = _core.Cells();
        for (int i = 0; i < cells.Cells(); ++i) {
            const core::CoreTile& tile = cells[i];
            if (!tile) {
                continue;
            }
            const engine::Vec2 at{static_cast<float>(cells.X(i)), static_cast<float>(cells.Y(i))};
            grid->CreateTile(tile.number, at, tile.waiting).lost = tile.lost;
        }
    }
    if (scoreText) {
        scoreText->text = protocol::NumberFormat::formatNumber(_core.Score());
    }
    if (moveText) {
        std::string line = "MOVE ";
        line += std::to_string(_position);
        line += " / ";
        line += std::to_string(MoveCount());
        moveText->text = line;
    }
    if (scrubber) {
        scrubber->SetValueWithoutNotify(static_cast<float>(_position));
    }
}

void ReplayController::HideScene(shell::SceneName,
                                 std::shared_ptr<shell::HideSceneContext> context) {
    SetPlaying(false);
    context->CanShowNextScene = true;
    context->CanUnloadScene = true;
}

void ReplayController::ShowScene(shell::SceneName) {
    node().SetActive(true);
}

}  // namespace kolbrisk::game
