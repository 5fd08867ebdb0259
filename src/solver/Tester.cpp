// The harness's cases, the board laid from text and the check of the bottom rows.
#include "solver/Tester.h"

#include "engine/Log.h"
#include "game/GameController.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"

namespace kolbrisk::solver {

namespace {
std::string Text(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}
}  // namespace

const std::vector<Tester::Case>& Tester::Cases() {
    static const std::vector<Case> cases = {
        {{"311..1"}, {5, 0}, {0, 0}, {"2....3"}},
        {{".22...", "2113.1"}, {5, 0}, {3, 0}, {"......", "...3.3"}},
        {{".....1", ".22..1", "2....1"}, {5, 0}, {5, 1}, {"......", ".3...2"}},
    };
    return cases;
}

const Tester::Case* Tester::CaseForGame(int game) {
    switch (game) {
        case 1:
            return &Cases()[2];
        case 2:
            return &Cases()[1];
        default:
            return nullptr;
    }
}

void Tester::GameStarted() {
    if (!testerEnabled) {
        return;
    }
    _game += 1;
    _played = nullptr;
}

void Tester::OnNewTurnStarted() {
    if (!testerEnabled || gameController->Turn() != 1) {
        return;
    }
    const Case* test = CaseForGame(_game);
    if (!test) {
        return;
    }
    Lay(test->initialRows);
    _played = test;
    StartRoutine(PlaySwap(test->tile1, test->tile2));
}

void Tester::OnNewTurnBefore() {
    if (!testerEnabled || !_played || gameController->Turn() != 2) {
        return;
    }
    const Case& test = *_played;
    _played = nullptr;
    if (BottomRows(test.expectedRows.size()) != Text(test.expectedRows)) {
        engine::Log("Wrong tiles, game " + std::to_string(_game));
        return;
    }
    // Not from inside this turn's start: the new game starts turns of its own.
    StartRoutine(StartNextGame());
}

// Every tile goes, the waiting next tiles too, so that only the laid board plays: the game goes
// on as a restored game with the case's tiles.
void Tester::Lay(const std::vector<std::string>& rows) {
    core::GameSave save = gameController->Core().Save();
    save.Tiles.clear();
    const int top = static_cast<int>(rows.size()) - 1;
    for (int r = 0; r <= top; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            if (row[static_cast<size_t>(x)] != '.') {
                save.Tiles.push_back({x, top - r, row[static_cast<size_t>(x)] - '0'});
            }
        }
    }
    gameController->LoadSavedGame(save);
}

// Every row of the dump ends with a line break: the last `count` rows start after the break
// before them.
std::string Tester::BottomRows(size_t count) const {
    const std::string dump = grid->GetTileArray().DumpAsString();
    size_t from = dump.size();
    for (size_t breaks = 0; from > 0; --from) {
        if (dump[from - 1] == '\n' && breaks++ == count) {
            break;
        }
    }
    return dump.substr(from);
}

engine::Routine Tester::PlaySwap(core::Cell cell1, core::Cell cell2) {
    co_await engine::WaitForSeconds{0.5};
    const auto at = [](core::Cell c) {
        return engine::Vec2{static_cast<float>(c.x), static_cast<float>(c.y)};
    };
    moveController->Swap(grid->GetTile(at(cell1)), grid->GetTile(at(cell2)),
                         1 / rules::AnimationSpeed::Of(animationSpeed));
}

engine::Routine Tester::StartNextGame() {
    co_await engine::NextFrame{};
    gameController->StartNewGame();
}

}  // namespace kolbrisk::solver
