// The whole app on the SDL backend with the software renderer offscreen: the CPU cost of one
// frame of the game screen while a move settles (merges, drops, the score's count-up and the
// combo banner), the time from start to the first drawn frame of the main menu, and the cost of
// a frame of the main menu at rest, drawn every frame or only when it changes. Run them pinned
// to one core (taskset -c 0): the goals are 4 ms a frame and 500 ms to the menu.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "engine/IdleRenderer.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "rules/Grid.h"
#include "solver/CoreBoard.h"
#include "rules/MoveController.h"
#include "scenes/AppScenes.h"
#include "scenes/GameScene.h"
#include "scores/GameOverPanel.h"
#include "shell/GameEngine.h"
#include "shell/ScenesManager.h"
#include "solver/LiveBoard.h"
#include "solver/SwapsFinder.h"

using namespace kolbrisk;

namespace {

constexpr double FRAME = 1.0 / 60;

void OffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

std::filesystem::path BenchFolder(const char* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    return folder;
}

// The app without a network, offscreen, stepped frame by frame as the loop would step it.
struct OffscreenApp {
    OffscreenApp()
        : storage(BenchFolder("kolbrisk-app-bench")),
          prefs(storage),
          world(platform, storage, prefs),
          renderer(platform.Renderer()) {
        world.renderer = &renderer;
        scenes::StartApp(world, {});
    }

    // Frames that look like the last are neither drawn nor shown, as the game's loop does.
    void SkipStillFrames() { world.renderer = &idle; }

    void Frame() {
        world.Step(FRAME);
        if (world.renderer != &idle || idle.Drew()) {
            SDL_RenderPresent(platform.Renderer());
        }
    }

    template <class Done>
    void FrameUntil(Done done, int limit = 60 * 60) {
        for (int i = 0; !done(); ++i) {
            if (i == limit) {
                throw std::runtime_error("The app did not get there");
            }
            Frame();
        }
    }

    engine::SdlPlatform platform;
    engine::Storage storage;
    engine::Prefs prefs;
    engine::World world;
    engine::SdlRenderer renderer;
    engine::IdleRenderer idle{renderer};
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool WaitingForMove(const scenes::GameScene& s) {
    return s.gameController->WaitingForMove();
}

// Plays the swap the evaluation scores highest, which gives long cascades and combos.
void PlayBestMove(scenes::GameScene& s) {
    const solver::SolverBoard board = solver::ReadBoard(*s.grid);
    const solver::TurnState state = solver::ReadTurnState(s.gameController->Core());
    const std::span<const solver::SwapResult> results = s.swapsFinder->Find(board, state);
    if (results.empty()) {
        s.gameController->RestartGame();  // stuck: no swap left
        return;
    }
    const solver::SwapResult* best = &results.front();
    for (const solver::SwapResult& r : results) {
        if (r.Score1 + r.Score2 > best->Score1 + best->Score2) {
            best = &r;
        }
    }
    (void)s.moveController->Swap(solver::LiveTile(*s.grid, best->Tile1),
                                 solver::LiveTile(*s.grid, best->Tile2));
}

// Steps, untimed, to the next frame in which a move is settling: plays a move when the board
// waits for one, and starts a new game after a game over. Returns the moves played.
int ToNextSettlingFrame(OffscreenApp& app, scenes::GameScene& s) {
    int moves = 0;
    while (!s.gameController->ShowingEvents()) {
        if (WaitingForMove(s)) {
            PlayBestMove(s);
            ++moves;
        } else if (s.gameController->IsGameOver() && s.gameOverPanel->IsVisible()) {
            s.gameController->RestartGame();
        }
        app.Frame();
    }
    return moves;
}

void BM_GameScreenSettlingFrame(benchmark::State& state) {
    OffscreenDrivers();
    OffscreenApp app;
    shell::GameEngine& engine = shell::GameEngine::Get();
    engine.playerStats->SetBestScore(100);  // a player past the tutorial
    app.FrameUntil([&] { return engine.PreparedFirstScene() && !engine.scenesManager->Blocked(); });
    engine.StartGame();
    scenes::GameScene* s = nullptr;
    app.FrameUntil([&] {
        s = scenes::FindGameScene(app.world);
        return s && s->sceneController->SceneIsReady() && WaitingForMove(*s);
    });
    int64_t moves = 0;
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        moves += ToNextSettlingFrame(app, *s);
        state.ResumeTiming();
        const double start = ThreadCpuSeconds();
        app.Frame();
        slowest = std::max(slowest, ThreadCpuSeconds() - start);
    }
    state.counters["frames/move"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / static_cast<double>(std::max<int64_t>(moves, 1)));
    // The mean hides a frame that stutters; the goal holds for every frame.
    state.counters["slowestCpuMs"] = slowest * 1000;
}
BENCHMARK(BM_GameScreenSettlingFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

// Wall time from nothing (no SDL, no window) through the real loop to the end of the first
// frame that drew the main menu, the start-up presentation's first picture. What follows it
// (showing the frame, shutting down) is not counted.
void BM_StartToFirstMenuFrame(benchmark::State& state) {
    OffscreenDrivers();
    const std::filesystem::path folder = BenchFolder("kolbrisk-start-bench");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::SdlApp sdl;
        engine::Storage storage(folder);
        engine::Prefs prefs(storage);
        engine::World world(sdl.platform(), storage, prefs);
        scenes::StartApp(world, {});
        std::chrono::duration<double> elapsed{};
        sdl.SetFrameDrawn([&] {
            if (world.GetScene("MainMenu")) {
                elapsed = std::chrono::steady_clock::now() - start;
                sdl.platform().Quit();
            }
        });
        sdl.Run(world);
        state.SetIterationTime(elapsed.count());
        state.counters["frames"] = static_cast<double>(world.time().frameCount);
    }
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The main menu once its entrance is over: only the play button's pulse still moves, slower
// than a pixel a frame for most of its loop. Whole pulse loops are timed, so the share of drawn
// frames is the menu's own.
void BM_MenuAtRestFrame(benchmark::State& state) {
    OffscreenDrivers();
    OffscreenApp app;
    if (state.range(0) != 0) {
        app.SkipStillFrames();
    }
    app.FrameUntil([&] { return app.world.GetScene("MainMenu") != nullptr; });
    for (int i = 0; i < 5 * 60; ++i) {
        app.Frame();  // the logo's and the buttons' entrance
    }
    int drawn = 0;
    int frames = 0;
    for (auto _ : state) {
        app.Frame();
        ++frames;
        drawn += state.range(0) == 0 || app.idle.Drew() ? 1 : 0;
    }
    state.counters["drawnShare"] = static_cast<double>(drawn) / frames;
}
BENCHMARK(BM_MenuAtRestFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("skipStillFrames")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(35 * 60);

}  // namespace
