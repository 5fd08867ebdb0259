#include "support/GameScreenFixture.h"

#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TutorialController.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"
#include "rules/MoveController.h"
#include "scores/GameOverPanel.h"
#include "scores/ScoreSender.h"
#include "scores/ScoreSharer.h"
#include "shell/GameEngine.h"
#include "shell/ScenesManager.h"
#include "shell/ScreenSafeArea.h"
#include "support/BoardFixture.h"

namespace kolbrisk::test {

GameScreenFixture::GameScreenFixture(const ScreenSetup& setup) : root(setup.dataFolder) {
    engine::Harness& h = root.h;
    h.platform.SetScreen(setup.width, setup.height);
    if (setup.safeArea) {
        auto& safe = shell::ScreenSafeArea::Get();
        safe.Min = setup.safeArea->first;
        safe.Max = setup.safeArea->second;
    }
    root.gameEngine.playerStats->SetBestScore(setup.bestScore);
    const shell::ServiceAddresses& a = setup.addresses;
    // One address is enough to need the network; with none, no Http object is made and the world's
    // pointer is left as it was.
    if (!a.score.empty() || !a.site.empty() || !a.stats.empty() || !a.location.empty()) {
        http = std::make_unique<engine::Http>();
        h.world.http = http.get();
    }
    h.world.RegisterScene("Game", [this, addresses = setup.addresses](engine::Scene& scene) {
        scenes::GameServices services = scenes::AppServices();
        services.addresses = addresses;
        scenes::BuildGameScene(scene, scenes::GameSettings{}, services);
        s = scenes::FindGameScene(root.h.world);
        // The three senders share one recorder, so `events` keeps their events in the order sent,
        // across screens as well.
        const auto record = [this](const std::string& name,
                                   const game::UsageEventParameters& parameters) {
            events.push_back({name, parameters});
        };
        s->tutorialController->sendEvent = record;
        s->gameOverPanel->sendEvent = record;
        s->scoreSharer->sendEvent = record;
    });
    // The first frame starts loading the main menu's stand-in.
    h.Step(1);
    root.StepUntil([this] { return !root.scenesManager.Blocked(); });
}

void GameScreenFixture::Show(std::optional<int32_t> dailySeed) {
    // Cleared first, or the wait below could be met by the pointer to an earlier screen.
    s = nullptr;
    root.gameEngine.StartGame(dailySeed);
    root.StepUntil([this] { return s && s->sceneController->SceneIsReady(); });
    // The scene can report ready while the manager still blocks, so both are waited for in turn.
    root.StepUntil([this] { return !root.scenesManager.Blocked(); });
}

void GameScreenFixture::ShowChallenge(int32_t seed, int scoreToBeat) {
    s = nullptr;
    root.gameEngine.StartChallenge(seed, scoreToBeat);
    root.StepUntil([this] { return s && s->sceneController->SceneIsReady(); });
    root.StepUntil([this] { return !root.scenesManager.Blocked(); });
}

void GameScreenFixture::ShowMenu() {
    root.gameEngine.OpenMainMenu();
    // Lets the request take hold for a frame; without it the wait could end at once on a manager
    // not yet blocked.
    root.h.Step(1);
    root.StepUntil([this] { return !root.scenesManager.Blocked(); });
}

void GameScreenFixture::Lay(const std::vector<std::string>& rows) {
    LayGame(*s->gameController, rows);
    root.h.Step(1);
}

// Prefers the tile's own position to that of its cell, so a tile that is away from its resting
// place is still hit. An empty cell is worked out from the grid's transform.
engine::Vec2 GameScreenFixture::WorldOf(int x, int y) const {
    const rules::Tile* tile = s->grid->GetTile({float(x), float(y)});
    const engine::Vec3 p = tile ? tile->node().WorldPosition()
                                : s->grid->node().TransformPoint({float(x), float(y), 0});
    return {p.x, p.y};
}

void GameScreenFixture::Drag(int x1, int y1, int x2, int y2) {
    engine::Harness& h = root.h;
    // Both ends are read before the press, so the path stays fixed even if the tiles move during
    // the drag.
    const engine::Vec2 from = WorldOf(x1, y1);
    const engine::Vec2 to = WorldOf(x2, y2);
    h.PressAt(from);
    h.Step(1);
    constexpr int STEPS = 4;
    for (int i = 1; i <= STEPS; ++i) {
        // Runs in quarters up to exactly 1: from x = 0 to x = 2 the pointer visits 0.5, 1, 1.5 and
        // 2. With press and release the drag takes six frames.
        const float t = static_cast<float>(i) / STEPS;
        h.MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        h.Step(1);
    }
    h.ReleaseAt(to);
    h.Step(1);
}

void GameScreenFixture::Tap(const engine::Button& button) {
    const auto& rect = *button.node().GetComponent<engine::RectTransform>();
    const engine::Rect r = rect.CanvasRect();
    const float scale = s->canvas->ScaleFactor();
    // Canvas units times the scale give screen pixels: x = 100 and width = 200 at scale 2 put the
    // centre at 400.
    const engine::Vec2 centre{(r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale};
    engine::Input& input = root.h.world.input();
    input.QueuePointerDown(centre);
    root.h.Step(1);
    input.QueuePointerUp(centre);
    root.h.Step(1);
}

// The game's own state is not enough: the move controller must also be unblocked and not be
// returning.
bool GameScreenFixture::WaitingForMove() const {
    return s->gameController->WaitingForMove() && !s->moveController->blocked &&
           !s->moveController->Returning();
}

void GameScreenFixture::StepUntilWaiting(double seconds) {
    // A finished game would never wait for a move again, so it ends the stepping too. Running out
    // of time is recorded as a test failure, not thrown.
    root.StepUntil([this] { return WaitingForMove() || s->gameController->IsGameOver(); }, seconds);
}

std::string GameScreenFixture::BoardRows() const {
    const std::string dump = s->grid->GetTileArray().DumpAsString();
    return dump.substr(2 * 7);  // the two next-tile rows of six cells and a line break
}

void GameScreenFixture::GameOverWithAnswer(std::shared_ptr<const protocol::GlobalRank> rank,
                                           int score, int maxNumber) {
    scores::GameOverPanel& panel = *s->gameOverPanel;
    // A sender that sends nothing: the answer is set on it as if it had arrived.
    auto& sender = s->gameController->node()
                       .CreateChild("AnsweredScoreSender")
                       .AddComponent<scores::ScoreSender>();
    panel.scoreSender = &sender;
    panel.SetScores(score, score, maxNumber);
    panel.ShowAndSlideIn();
    sender.globalRank = std::move(rank);
    sender.state = scores::SendState::Finished;
    root.StepSeconds(1.3);
    EXPECT_TRUE(panel.globalRankingsButton->interactable);
}

}  // namespace kolbrisk::test
