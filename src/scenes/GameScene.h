// The game scene's data: which nodes it has, which components they carry, every setting's
// value and the links between them. Tools and tests reach the parts through GameScene.
#pragma once

#include "engine/Component.h"
#include "scenes/GameSettings.h"
#include "shell/ServiceAddresses.h"

namespace kolbrisk::engine {
class Scene;
class World;
}  // namespace kolbrisk::engine

namespace kolbrisk::rules {
class AnimationSpeed;
class DropController;
class Grid;
class MatchFinder;
class MergeController;
class MoveController;
class RaisedTileDesignator;
class SpawnController;
}  // namespace kolbrisk::rules

namespace kolbrisk::game {
class AdvanceController;
class AdvanceParticles;
class Barrier;
class BarrierPoints;
class ComboIndicator;
class GameController;
class ScoreController;
}  // namespace kolbrisk::game

namespace kolbrisk::scores {
class ScoreSender;
class ShareScoreClient;
}  // namespace kolbrisk::scores

namespace kolbrisk::shell {
class PlayerStats;
}

namespace kolbrisk::scenes {

// Plain services the scene uses; any may be null (headless tools keep no records).
struct GameServices {
    shell::PlayerStats* playerStats = nullptr;
    // Without a score address the scene submits nothing.
    shell::ServiceAddresses addresses;
};

struct GameScene {
    rules::AnimationSpeed* animationSpeed = nullptr;
    rules::Grid* grid = nullptr;
    rules::MatchFinder* matchFinder = nullptr;
    rules::RaisedTileDesignator* raisedTileDesignator = nullptr;
    rules::SpawnController* spawnController = nullptr;
    rules::DropController* dropController = nullptr;
    rules::MergeController* mergeController = nullptr;
    rules::MoveController* moveController = nullptr;
    game::GameController* gameController = nullptr;
    game::ScoreController* scoreController = nullptr;
    game::ComboIndicator* comboIndicator = nullptr;
    game::BarrierPoints* barrierPoints = nullptr;
    game::Barrier* barrier = nullptr;
    game::AdvanceController* advanceController = nullptr;
    game::AdvanceParticles* advanceParticles = nullptr;
    scores::ScoreSender* scoreSender = nullptr;  // null without a score address
    scores::ShareScoreClient* shareScoreClient = nullptr;
};

// Carries the scene's links on its root node.
class GameSceneLinks : public engine::Component {
public:
    GameScene scene;
};

void BuildGameScene(engine::Scene& scene, const GameSettings& settings,
                    const GameServices& services);
// The links of the loaded game scene, or null.
GameScene* FindGameScene(engine::World& world);

}  // namespace kolbrisk::scenes
