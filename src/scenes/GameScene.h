// The game scene's data: which nodes it has, which components they carry, every setting's
// value and the links between them. Tools and tests reach the parts through GameScene.
#pragma once

#include "core/RaisedTileDesignator.h"

#include "engine/Component.h"
#include "scenes/GameSettings.h"
#include "shell/ServiceAddresses.h"

namespace kolbrisk::engine {
class Canvas;
class Node;
class Scene;
class World;
}  // namespace kolbrisk::engine

namespace kolbrisk::rules {
class AnimationSpeed;
class DropController;
class Grid;
class MergeController;
class MoveController;
class SpawnController;
}  // namespace kolbrisk::rules

namespace kolbrisk::game {
class AdvanceBackground;
class AdvanceController;
class AdvanceParticles;
class Barrier;
class BoardCaption;
class EventCaptions;
class LostTileMarker;
class BarrierPoints;
class ComboIndicator;
class GameController;
class MenuDialog;
class RestartDialog;
class SceneController;
class SceneLayer;
class ScoreController;
class ScreenPositioner;
class TopHeader;
class TurnPlayback;
class TutorialController;
class TutorialFinger;
class WaitIndicator;
}  // namespace kolbrisk::game

namespace kolbrisk::hints {
class HintButton;
class HintController;
class HintRewardDialog;
class NoAdDialog;
class NoHintsLeftDialog;
}  // namespace kolbrisk::hints

namespace kolbrisk::scores {
class GameOverPanel;
class GlobalStatsPanel;
class ScoreSender;
class ScoreSharer;
class ShareDialog;
class ShareErrorDialog;
class ShareScoreClient;
}  // namespace kolbrisk::scores

namespace kolbrisk::shell {
class DialogBackdrop;
class GameEngine;
class GameScoreManager;
class PlayerStats;
}  // namespace kolbrisk::shell

namespace kolbrisk::solver {
class ScreenshotsCreator;
class Solver;
class SwapsFinder;
class Tester;
class TrailerRecorder;
}  // namespace kolbrisk::solver

namespace kolbrisk::scenes {

// Plain services the scene uses; any may be null (headless tools keep no records). Without the
// app's GameEngine the scene has no scene controller and no dialogs: it is never shown or left
// through the scenes manager.
struct GameServices {
    shell::PlayerStats* playerStats = nullptr;
    shell::GameScoreManager* gameScoreManager = nullptr;
    shell::GameEngine* gameEngine = nullptr;
    // Without a score address the scene submits nothing.
    shell::ServiceAddresses addresses;
};

// The services of the app's root scene, when it is loaded.
GameServices AppServices();

struct GameScene {
    rules::AnimationSpeed* animationSpeed = nullptr;
    rules::Grid* grid = nullptr;
    core::RaisedTileDesignator* raisedTileDesignator = nullptr;
    rules::SpawnController* spawnController = nullptr;
    rules::DropController* dropController = nullptr;
    rules::MergeController* mergeController = nullptr;
    rules::MoveController* moveController = nullptr;
    game::GameController* gameController = nullptr;
    game::TurnPlayback* turnPlayback = nullptr;
    game::ScoreController* scoreController = nullptr;
    game::ComboIndicator* comboIndicator = nullptr;
    game::BarrierPoints* barrierPoints = nullptr;
    game::Barrier* barrier = nullptr;
    game::AdvanceController* advanceController = nullptr;
    game::AdvanceParticles* advanceParticles = nullptr;
    game::AdvanceBackground* advanceBackground = nullptr;
    scores::ScoreSender* scoreSender = nullptr;  // null without a score address
    scores::ShareScoreClient* shareScoreClient = nullptr;
    // The screen around the board.
    engine::Canvas* canvas = nullptr;
    game::ScreenPositioner* screenPositioner = nullptr;
    game::TopHeader* topHeader = nullptr;
    game::SceneLayer* sceneLayer = nullptr;
    game::WaitIndicator* waitIndicator = nullptr;
    game::TutorialController* tutorialController = nullptr;
    game::TutorialFinger* tutorialFinger = nullptr;
    game::BoardCaption* boardCaption = nullptr;
    game::EventCaptions* eventCaptions = nullptr;
    game::LostTileMarker* lostTileMarker = nullptr;
    scores::GameOverPanel* gameOverPanel = nullptr;
    scores::GlobalStatsPanel* globalStatsPanel = nullptr;
    // Only with the app's root services.
    game::SceneController* sceneController = nullptr;
    game::MenuDialog* menuDialog = nullptr;
    game::RestartDialog* restartDialog = nullptr;
    shell::DialogBackdrop* dialogBackdrop = nullptr;
    hints::HintButton* hintButton = nullptr;
    hints::HintController* hintController = nullptr;
    hints::NoHintsLeftDialog* noHintsLeftDialog = nullptr;
    hints::NoAdDialog* noAdDialog = nullptr;
    hints::HintRewardDialog* hintRewardDialog = nullptr;
    scores::ScoreSharer* scoreSharer = nullptr;
    scores::ShareDialog* shareDialog = nullptr;
    scores::ShareErrorDialog* shareErrorDialog = nullptr;
    // The solver and its development tools; the solver plays only when switched on.
    solver::SwapsFinder* swapsFinder = nullptr;
    solver::Solver* solver = nullptr;
    solver::Tester* tester = nullptr;
    solver::ScreenshotsCreator* screenshotsCreator = nullptr;
    solver::TrailerRecorder* trailerRecorder = nullptr;
};

// Carries the scene's links on its root node.
class GameSceneLinks : public engine::Component {
public:
    GameScene scene;
};

// The board and the combo banner as the game screen has them; the replay screen shows its
// board with the same parts.
rules::Grid& BuildBoard(engine::Node& root, const GameSettings& settings);
game::ComboIndicator& BuildComboIndicator(engine::Node& root);

void BuildGameScene(engine::Scene& scene, const GameSettings& settings,
                    const GameServices& services);
// The links of the loaded game scene, or null.
GameScene* FindGameScene(engine::World& world);

}  // namespace kolbrisk::scenes
