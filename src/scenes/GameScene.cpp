#include "scenes/GameScene.h"

#include "ads/InterstitialAdDisplayer.h"
#include "core/RaisedTileDesignator.h"
#include "engine/Holder.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Service.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/AdvanceController.h"
#include "game/AdvanceParticles.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/ComboIndicator.h"
#include "game/GameController.h"
#include "game/ScoreController.h"
#include "game/TurnPlayback.h"
#include "protocol/BoardPalette.h"
#include "rules/AnimationSpeed.h"
#include "rules/DropController.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"
#include "rules/MoveController.h"
#include "rules/SpawnController.h"
#include "scenes/GameSceneSolver.h"
#include "scenes/GameScreen.h"
#include "scenes/Replay.h"
#include "scenes/ScoreClientListener.h"
#include "scenes/ScreenLook.h"
#include "scenes/StatisticsListener.h"
#include "scores/ScoreSender.h"
#include "scores/ShareScoreClient.h"
#include "shell/AudioController.h"
#include "shell/GameEngine.h"
#include "shell/PlayerStats.h"
#include "stats/StatsSender.h"

namespace kolbrisk::scenes {

namespace {

// Used both to create the scene's root and to find it again in FindGameScene, so the two cannot
// drift apart.
constexpr const char* ROOT = "Game";
// Above the tutorial's finger (10) and the wait indicator (20).
constexpr int COMBO_SORTING_ORDER = 30;

engine::Text& WorldText(engine::Node& parent, const char* name, engine::Vec3 at, float size) {
    engine::Node& node = parent.CreateChild(name);
    node.localPosition = at;
    auto& text = node.AddComponent<engine::Text>();
    text.fontSize = size;
    text.bold = true;
    return text;
}

void BuildRules(engine::Node& root, GameScene& s) {
    s.animationSpeed = &root.CreateChild("AnimationSpeed").AddComponent<rules::AnimationSpeed>();
    s.raisedTileDesignator = &root.CreateChild("RaisedTileDesignator")
                                  .AddComponent<engine::Holder<core::RaisedTileDesignator>>()
                                  .value;
    engine::Node& rules = root.CreateChild("Rules");
    s.spawnController = &rules.AddComponent<rules::SpawnController>();
    s.dropController = &rules.AddComponent<rules::DropController>();
    s.mergeController = &rules.AddComponent<rules::MergeController>();
    s.moveController = &rules.AddComponent<rules::MoveController>();
    s.turnPlayback = &rules.AddComponent<game::TurnPlayback>();
}

void BuildScore(engine::Node& root, const GameSettings& settings, GameScene& s) {
    const float boardBottom = -(settings.height + settings.nextTilesHeight) / 2.0f;
    // The score's texts are in the screen's header.
    engine::Node& score = root.CreateChild("Score");
    s.scoreController = &score.AddComponent<game::ScoreController>();

    s.comboIndicator = &BuildComboIndicator(root);

    engine::Node& points = root.CreateChild("BarrierPoints");
    points.localPosition = {0, boardBottom - 0.2f, 0};
    s.barrierPoints = &points.AddComponent<game::BarrierPoints>();
    s.barrierPoints->groupBy = settings.groupBy;

    // In the board's space, just under the next-tile rows: the tiles waiting there bounce on it.
    engine::Node& barrier = s.grid->node().CreateChild("Barrier");
    barrier.localPosition = {(settings.width - 1) / 2.0f,
                             settings.height - 0.5f + settings.nextTilesGap / 2, -0.5f};
    s.barrier = &barrier.AddComponent<game::Barrier>();
    auto& background = barrier.CreateChild("Background").AddComponent<engine::Sprite>();
    background.size = {0, 0.12f};
    background.color = {1, 0.78f, 0.25f, 1};
    s.barrier->backgroundSprite = &background;

    engine::Node& advance = root.CreateChild("Advance");
    s.advanceController = &advance.AddComponent<game::AdvanceController>();
    engine::Node& particles = s.grid->node().CreateChild("AdvanceParticles");
    s.advanceParticles = &particles.AddComponent<game::AdvanceParticles>();
    s.advanceParticles->count = settings.advanceParticles;
}

void BuildOnline(engine::Node& root, const GameServices& services, GameScene& s) {
    // Without a score address no sender is made and s.scoreSender stays unset. LinkIntegrityTag
    // tests for this and then links nothing.
    if (!services.addresses.score.empty()) {
        auto& sender = root.CreateChild("ScoreSender").AddComponent<scores::ScoreSender>();
        sender.baseUrl = services.addresses.score;
        shell::PlayerStats* stats = services.playerStats;
        // A function and not a number, so the sender gets the game number of the moment it asks.
        // Without player statistics the answer is 0.
        sender.gameNumber = [stats] { return stats ? stats->GetGameNumber() : 0; };
        s.scoreSender = &sender;
    }
    // Without a site address a share request fails at once, as with an unreachable site.
    s.shareScoreClient =
        &root.CreateChild("ShareScoreClient").AddComponent<scores::ShareScoreClient>();
    s.shareScoreClient->siteUrl = services.addresses.site;
}

// The score client hears the game's turns; it works out a finished game's tag from the core.
void LinkIntegrityTag(GameScene& s) {
    if (!s.scoreSender) {
        return;
    }
    auto& listener = s.gameController->node().AddComponent<ScoreClientListener>();
    listener.scoreSender = s.scoreSender;
    s.gameController->listeners.push_back(&listener);
}

// Touches on the board count as activity for the usage statistics, when the program has them;
// restored and finished games are reported.
void LinkStatistics(GameScene& s) {
    if (stats::StatsSender* found = stats::StatsSender::Find()) {
        auto& listener = s.gameController->node().AddComponent<StatisticsListener>();
        listener.statsSender = found;
        listener.gameController = s.gameController;
        s.gameController->listeners.push_back(&listener);
        // The lambda holds a Ref and tests it at each touch, so the report is skipped once the
        // sender is gone. A plain pointer would give no way to tell.
        s.moveController->onPlaying = [stats = engine::Ref<stats::StatsSender>(found)] {
            if (stats) {
                stats->Playing();
            }
        };
    }
}

// In the app, the restart after game over may show an interstitial, and the first score of a
// player opens the way to adverts.
void LinkAdverts(GameScene& s) {
    // Without a displayer both links stay unset, and game over and scoring have to work without
    // them.
    ads::InterstitialAdDisplayer* displayer = ads::InterstitialAdDisplayer::Find();
    if (!displayer) {
        return;
    }
    s.gameController->interstitialAdDisplayer = displayer;
    s.scoreController->enoughScore = [displayer] { displayer->EnoughScore(); };
}

// The rules' sounds play through the app's audio, which outlives the scene; headless tools and
// rules tests have none.
void LinkAudio(GameScene& s) {
    auto* audio = engine::FindService<shell::AudioController>("AudioController");
    if (!audio) {
        return;
    }
    // The controllers know nothing of the audio class; they get plain callbacks, which stay unset
    // when there is no audio. Code that plays a sound must allow for an empty callback.
    s.mergeController->playMerge = [audio](int order) { audio->PlayMerge(order); };
    s.dropController->playDropTiles = [audio](float delay) { audio->PlayDropTiles(delay); };
    s.dropController->playBlock = [audio](float delay) { audio->PlayBlock(delay); };
    s.advanceController->playAdvance = [audio](float delay) { audio->PlayAdvance(delay); };
    s.scoreController->playCombo = [audio] { audio->PlayCombo(); };
}

// Every component that animates runs at the screen's own speed.
void LinkAnimationSpeed(GameScene& s) {
    // All of them point to one shared object, so a change of speed reaches every animation at
    // once. This pointer is const, so these components can only read the speed; the game
    // controller below gets the one that may change it. A new animated component needs its own
    // line here.
    const rules::AnimationSpeed* speed = s.animationSpeed;
    s.grid->animationSpeed = speed;
    s.dropController->animationSpeed = speed;
    s.mergeController->animationSpeed = speed;
    s.scoreController->animationSpeed = speed;
    s.advanceController->animationSpeed = speed;
    s.barrier->animationSpeed = speed;
    s.barrierPoints->animationSpeed = speed;
    s.comboIndicator->animationSpeed = speed;
    s.gameController->animationSpeed = s.animationSpeed;
}

void Link(GameScene& s, const GameSettings& settings, const GameServices& services) {
    s.spawnController->grid = s.grid;
    s.dropController->grid = s.grid;
    s.mergeController->grid = s.grid;
    s.moveController->turnOwner = s.gameController;
    s.moveController->grid = s.grid;
    s.turnPlayback->mergeController = s.mergeController;
    s.turnPlayback->dropController = s.dropController;
    s.turnPlayback->advanceController = s.advanceController;
    s.turnPlayback->scoreController = s.scoreController;
    s.turnPlayback->barrierPoints = s.barrierPoints;
    s.turnPlayback->grid = s.grid;
    s.turnPlayback->spawnController = s.spawnController;
    s.dropController->onBlocked = [barrier = s.barrier](int left) { barrier->UseBarrier(left); };
    s.turnPlayback->barrier = s.barrier;
    s.turnPlayback->animationSpeed = s.animationSpeed;
    s.scoreController->comboIndicator = s.comboIndicator;
    s.scoreController->barrierPoints = s.barrierPoints;
    s.scoreController->barrier = s.barrier;
    s.scoreController->playerStats = services.playerStats;
    s.advanceController->grid = s.grid;
    s.advanceController->advanceParticles = s.advanceParticles;
    game::GameController& game = *s.gameController;
    game.rules = CoreRulesOf(settings);
    s.barrierPoints->rules = &game.rules;
    game.grid = s.grid;
    game.spawnController = s.spawnController;
    game.barrier = s.barrier;
    game.barrierPoints = s.barrierPoints;
    game.scoreController = s.scoreController;
    game.moveController = s.moveController;
    game.turnPlayback = s.turnPlayback;
    game.playerStats = services.playerStats;
    LinkIntegrityTag(s);
    LinkStatistics(s);
    LinkAdverts(s);
    LinkAudio(s);
    LinkAnimationSpeed(s);
}

}  // namespace

rules::Grid& BuildBoard(engine::Node& root, const GameSettings& settings) {
    engine::Node& gridNode = root.CreateChild("Grid");
    // The board's lower-left cell centre; the whole board is centred on the origin.
    gridNode.localPosition = {-(settings.width - 1) / 2.0f,
                              -(settings.height + settings.nextTilesHeight - 1) / 2.0f, 0};
    auto& grid = gridNode.AddComponent<rules::Grid>();
    grid.width = settings.width;
    grid.height = settings.height;
    grid.nextTilesHeight = settings.nextTilesHeight;
    grid.nextTilesGap = settings.nextTilesGap;
    grid.fadeInStartColor = {0.09f, 0.1f, 0.13f, 1};
    grid.nextTileBackgroundColor = look::NEXT_TILE_SLOT;
    grid.nextTileBackgroundScale = 0.78f;
    grid.nextTileBackgroundCorner = 0.5f;
    grid.tileLook.colors = TilePalette();
    grid.tileLook.numberColorOnLight = protocol::BoardPalette::NUMBER_ON_LIGHT;
    grid.tileLook.numberColorOnDark = protocol::BoardPalette::NUMBER_ON_DARK;
    grid.tileBackgroundColor = protocol::BoardPalette::EMPTY_CELL;
    grid.tileBackgroundsRoot = &gridNode.CreateChild("Tile backgrounds");
    grid.tilesRoot = &gridNode.CreateChild("Tiles");
    return grid;
}

game::ComboIndicator& BuildComboIndicator(engine::Node& root) {
    // Over every tile and every marker of the board, on a dark card of its own: the banner
    // must read as well over an ivory tile as over the dark board.
    engine::Node& combo = root.CreateChild("ComboIndicator");
    combo.localPosition = {0, 0, -5};
    auto& indicator = combo.AddComponent<game::ComboIndicator>();
    auto& backing = combo.CreateChild("Combo backing").AddComponent<engine::Sprite>();
    backing.size = {4.4f, 2.7f};
    backing.cornerRadius = 0.18f;
    backing.color = look::PANEL_OVER_BOARD;
    // The text is one step higher in sorting order, 31 over 30, and slightly nearer in depth, so
    // the card cannot cover it.
    backing.sortingOrder = COMBO_SORTING_ORDER;
    engine::Text& comboText = WorldText(combo, "Combo text", {0, 0, -0.01f}, 1.0f);
    comboText.color = look::TEXT;
    comboText.sortingOrder = COMBO_SORTING_ORDER + 1;
    indicator.text = &comboText;
    return indicator;
}

// The order of the steps is fixed by what each one reads from `s`. The grid comes first because
// BuildScore hangs the barrier and the particles on it. The game controller must exist before
// Link, which fills it and adds listeners to its node. Linking the screen follows the linking of
// the game, and the solver is added to the finished scene.
void BuildGameScene(engine::Scene& scene, const GameSettings& settings,
                    const GameServices& services) {
    engine::Node& root = scene.CreateRoot(ROOT);
    // `s` refers to the struct inside the root's component, not to a local, so the addresses
    // stored through it remain after this function returns.
    GameScene& s = root.AddComponent<GameSceneLinks>().scene;
    s.grid = &BuildBoard(root, settings);
    BuildRules(root, s);
    BuildScore(root, settings, s);
    BuildOnline(root, services, s);
    s.gameController = &root.CreateChild("GameController").AddComponent<game::GameController>();
    BuildGameScreen(root, s, services);
    Link(s, settings, services);
    LinkGameScreen(s, services);
    BuildSolver(root, s, settings.solver);
}

// The pointers are borrowed: the engine object owns the statistics and the score manager, and the
// caller must not delete them. Without an engine the services are returned as constructed. The
// addresses are not filled in here; the caller sets them.
GameServices AppServices() {
    GameServices services;
    if (auto* gameEngine = engine::FindService<shell::GameEngine>("GameEngine")) {
        services.playerStats = gameEngine->playerStats.get();
        services.gameScoreManager = gameEngine->gameScoreManager.get();
        services.gameEngine = gameEngine;
    }
    return services;
}

// Gives null both when the world has no root of this name and when that root lacks the links
// component. The result points into the scene, so look it up again after a scene change instead of
// keeping it.
GameScene* FindGameScene(engine::World& world) {
    engine::Node* root = world.Find(ROOT);
    auto* links = root ? root->GetComponent<GameSceneLinks>() : nullptr;
    return links ? &links->scene : nullptr;
}

}  // namespace kolbrisk::scenes
