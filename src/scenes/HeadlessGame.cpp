#include "scenes/HeadlessGame.h"

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/GameController.h"
#include "game/ScoreController.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "scenes/OnlineFlush.h"
#include "scores/ScoreSender.h"
#include "stats/StatsSender.h"

namespace kolbrisk::scenes {

namespace {
constexpr const char* SCENE = "Game";
constexpr int MAX_FRAMES_PER_MOVE = 100000;

// One address is enough to need the HTTP client. With none, the constructor leaves both _http and
// the world's http pointer null.
bool Online(const shell::ServiceAddresses& a) {
    return !a.score.empty() || !a.site.empty() || !a.stats.empty() || !a.location.empty();
}
}  // namespace

HeadlessGame::HeadlessGame(const GameSettings& settings, std::filesystem::path dataFolder,
                           bool saveGames, GameServices services)
    : _http(Online(services.addresses) ? std::make_unique<engine::Http>() : nullptr),
      _harness(std::move(dataFolder)) {
    _harness.frameDuration = FAST_FRAME;
    _harness.world.http = _http.get();
    // Has to come before the game scene is created, because the sender is looked up while that
    // scene is being built.
    if (!services.addresses.stats.empty()) {
        // The app-wide service the game scene finds when it is built.
        _harness.world.CreateScene("Root")
            .CreateRoot(stats::StatsSender::NODE_NAME)
            .AddComponent<stats::StatsSender>()
            .Init(services.addresses.stats, stats::StatsSender::APPLICATION_NAME);
    }
    // Captured by value, as the registered builder stays in the world after the constructor's
    // parameters are gone.
    _harness.world.RegisterScene(SCENE, [settings, services](engine::Scene& scene) {
        BuildGameScene(scene, settings, services);
    });
    _harness.world.CreateScene(SCENE);
    _scene = FindGameScene(_harness.world);
    // Set before the first frame is stepped, so the components start with these values already in
    // place.
    _scene->gameController->saveGames = saveGames;
    // Replays and automatic play never run the tutorial: their swaps are not the shown ones.
    _scene->gameController->tutorialController = nullptr;
    // The board keeps its built place, one world unit per cell, where the rules' tests and
    // tools read it; only a shown screen is laid out.
    _scene->gameController->screenPositioner = nullptr;
    _harness.Step(1);  // starts every component: the board's backgrounds, the combo row
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::NewGame(int32_t seed) {
    _scene->gameController->StartNewGame(seed);
    RunUntilSettled();
}

void HeadlessGame::StartGame() {
    _scene->gameController->StartGame();
    RunUntilSettled();
}

// The controller's own answer is not enough: while the move controller is still returning tiles,
// the turn counts as running.
bool HeadlessGame::WaitingForMove() const {
    return _scene->gameController->WaitingForMove() && !_scene->moveController->Returning();
}

bool HeadlessGame::IsGameOver() const { return _scene->gameController->IsGameOver(); }

int HeadlessGame::Score() const { return _scene->gameController->Core().Score(); }

int HeadlessGame::MaxNumber() const { return _scene->gameController->Core().MaxNumber(); }

int64_t HeadlessGame::RandomState() const { return _scene->gameController->Core().RandomState(); }

std::string HeadlessGame::Board() const { return _scene->grid->GetTileArray().DumpAsString(); }

const std::vector<core::TurnData>& HeadlessGame::Turns() const {
    return _scene->gameController->TurnsData();
}

bool HeadlessGame::FlushOnline(double limitSeconds) {
    return StepUntilSent(_harness, _http.get(), _scene->scoreSender, stats::StatsSender::Find(),
                         limitSeconds);
}

// Settled is more than open to a move: a fast turn's last count-up runs on under the next move,
// and what the screen shows is compared with the core once it has ended.
bool HeadlessGame::RunUntilSettled() {
    return _harness.StepUntil(
        [this] {
            return (WaitingForMove() && !_scene->scoreController->CountingUnderMove()) ||
                   IsGameOver();
        },
        MAX_FRAMES_PER_MOVE);
}

std::optional<std::string> HeadlessGame::Play(int index1, int index2) {
    // Legality is asked first, so an illegal swap gets its own reason and leaves the board
    // untouched, even while a turn is running.
    if (std::optional<const char*> why = _scene->gameController->Core().WhyIllegal(index1, index2)) {
        return std::string(*why);
    }
    if (!WaitingForMove()) {
        return "the previous move has not ended";
    }
    const rules::Grid& grid = *_scene->grid;
    // The swap goes through the move controller with the tiles now at the two cells, not through
    // the core directly, so the scene's components take part in the turn.
    _scene->moveController->Swap(grid.GetTileAtCell(index1), grid.GetTileAtCell(index2));
    if (!RunUntilSettled()) {
        return "the move did not end";
    }
    return std::nullopt;
}

}  // namespace kolbrisk::scenes
