// kolbrisk-autoplay: the whole app headless, menu and root services included, with the solver
// playing on the fast clock and keeping its records in the data folder exactly as the game does:
// the save file every turn, the preferences and the scores file at game over. It plays until it
// is stopped (or --games are over), so it can be killed at any moment and started again on the
// same folder to see what a crash leaves behind.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/Harness.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "game/GameSaveFileSerializer.h"
#include "game/ScoreController.h"
#include "core/Random.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "scenes/AppScenes.h"
#include "scenes/GameScene.h"
#include "scenes/HeadlessGame.h"
#include "shell/GameEngine.h"
#include "shell/PrefsManager.h"
#include "shell/ScenesManager.h"
#include "solver/Solver.h"

using namespace kolbrisk;

namespace {

constexpr const char* HELP =
    R"(usage: kolbrisk-autoplay --data-dir DIR [--strategy N] [--seed S] [--games M] [--daily D]
       kolbrisk-autoplay --help

Runs the whole game headless on a fast clock and lets the solver play it from the main menu on,
saving as the game does in DIR; the solver also plays on a game restored from DIR. Once the game screen waits for its first move it prints one
line, {"save": <the restored game in the save file's form, seed and play time 0, or null for a
new game>, "games": <games finished>},
then plays on: M finished games (default: until it is stopped). New games take seeds S, S+1,
... (default 1). With --daily D it opens the daily game on seed D instead, as the menu's Daily
entry does: every game on D, saved in the daily slot. Exit status 3 when a fault inside the game
stops it (its message on standard error).
)";

std::optional<int32_t> ReadInt(std::string_view text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool WaitingForMove(const scenes::GameScene& s) {
    return s.gameController->WaitingForMove();
}

// The restored game as the board holds it, in the save file's form. The seed is the turn cycle's
// own and the play time is not part of the game, so both are left at 0.
std::string LiveGame(const scenes::GameScene& s) {
    core::GameSave live = s.gameController->Core().Save();
    live.Seed = 0;
    live.TimeSeconds = 0;
    return game::GameSaveFileSerializer::Serialize(live);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::filesystem::path dataDir;
    int32_t strategy = 5;
    int32_t seed = 1;
    std::optional<int32_t> games;
    std::optional<int32_t> daily;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << HELP;
            return 0;
        }
        const bool hasValue = i + 1 < args.size();
        std::optional<int32_t> number = hasValue ? ReadInt(args[i + 1]) : std::nullopt;
        if (args[i] == "--data-dir" && hasValue) {
            dataDir = args[++i];
        } else if (args[i] == "--strategy" && number) {
            strategy = *number;
            ++i;
        } else if (args[i] == "--seed" && number) {
            seed = *number;
            ++i;
        } else if (args[i] == "--games" && number) {
            games = *number;
            ++i;
        } else if (args[i] == "--daily" && number) {
            daily = number;  // whole, which g++ 12 can tell is set
            ++i;
        } else {
            std::cerr << "kolbrisk-autoplay: bad option " << args[i] << " (see --help)\n";
            return 1;
        }
    }
    if (dataDir.empty()) {
        // Never the player's folder: the point of this tool is to be killed.
        std::cerr << "kolbrisk-autoplay: --data-dir is required\n";
        return 1;
    }

    try {
        engine::Harness h(dataDir);
        h.frameDuration = scenes::HeadlessGame::FAST_FRAME;
        scenes::AppSettings settings;
        settings.game.solver = {true, strategy, 1, seed};
        scenes::StartApp(h.world, settings);
        // The play button's way into the game, once the menu is up and takes it.
        shell::GameEngine& engine = shell::GameEngine::Get();
        h.StepUntil([&] {
            return engine.scenesManager->IsLoaded(shell::SceneName::MainMenu) &&
                   !engine.scenesManager->Blocked();
        });
        engine.StartGame(daily);

        scenes::GameScene* scene = nullptr;
        const bool started = h.StepUntil([&] {
            scene = scenes::FindGameScene(h.world);
            // The scene is built a few frames before it is shown and its game started.
            return scene && !scene->grid->GetTiles().empty() &&
                   (WaitingForMove(*scene) || scene->gameController->IsGameOver());
        });
        if (!started) {
            std::cerr << "kolbrisk-autoplay: the game did not start\n";
            return 1;
        }
        // A restored game starts no turn (its save was taken at the start of one).
        const bool restored = scene->gameController->Turn() == 0;
        if (restored && !scene->gameController->IsGameOver()) {
            // A restored game waits for the player's swap, and the solver only starts its turns in
            // games it started: here it takes the restored one over.
            scene->solver->GameStarted(scene->gameController->Core());
            scene->solver->TurnStarted(scene->gameController->Core());
        }
        const auto finishedGames = [&] { return h.prefs.GetInt(shell::PrefsManager::GAME_NUMBER); };
        std::string line = "{\"save\":" + (restored ? LiveGame(*scene) : std::string("null")) +
                           ",\"games\":" + std::to_string(finishedGames()) + "}\n";
        // One write: a kill never leaves half of it.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);

        const int first = finishedGames();
        while (!games || finishedGames() - first < *games) {
            h.Step(1);
        }
        return 0;
    } catch (const engine::WorldFault& fault) {
        std::cerr << "kolbrisk-autoplay: " << fault.what() << "\n";
        return 3;
    }
}
