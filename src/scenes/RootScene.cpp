#include "scenes/RootScene.h"

#include <memory>

#include "engine/AudioSource.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Synth.h"
#include "shell/AudioController.h"
#include "shell/DragThresholdRecalculator.h"
#include "shell/GameEngine.h"
#include "shell/ChallengeGame.h"
#include "shell/DailyGame.h"
#include "shell/Gdpr.h"
#include "shell/MainThreadExecutor.h"
#include "shell/ScenesManager.h"
#include "shell/ScreenSafeArea.h"
#include "shell/TimedLocks.h"
#include "stats/StatsSender.h"

namespace kolbrisk::scenes {

namespace {

using ClipMaker = engine::AudioClip (*)();

struct SoundSetting {
    const char* name;
    ClipMaker make;
    // The source's own level: the frequent sounds sit under the rare, meaningful ones.
    float volume;
};

constexpr SoundSetting SOUNDS[] = {
    {"ClickUi", engine::Synth::Click, 0.7f},   {"MergeTiles", engine::Synth::MergePop, 0.8f},
    {"DropTiles", engine::Synth::Drop, 0.6f},  {"Block", engine::Synth::Block, 0.8f},
    {"Advance", engine::Synth::Advance, 0.9f}, {"Combo", engine::Synth::Combo, 0.9f},
    {"Spin", engine::Synth::Spin, 0.5f},       {"GameOver", engine::Synth::GameOver, 1.0f},
};

// The clips are the same on every run; they are made once per process.
std::shared_ptr<const engine::AudioClip> ClipOf(size_t index) {
    static const auto clips = [] {
        std::vector<std::shared_ptr<const engine::AudioClip>> made;
        for (const SoundSetting& sound : SOUNDS) {
            made.push_back(std::make_shared<const engine::AudioClip>(sound.make()));
        }
        return made;
    }();
    return clips[index];
}

// Made once per process, like the effects: sixteen seconds of synthesis (some 80 ms) is too
// long to repeat at every start of a test's world.
std::shared_ptr<const engine::AudioClip> MusicClip() {
    static const auto clip = std::make_shared<const engine::AudioClip>(engine::Synth::MusicLoop());
    return clip;
}

void BuildAudio(engine::Scene& scene) {
    engine::Node& node = scene.CreateRoot("AudioController");
    for (size_t i = 0; i < std::size(SOUNDS); ++i) {
        auto& source = node.CreateChild(SOUNDS[i].name).AddComponent<engine::AudioSource>();
        source.SetClip(ClipOf(i));
        source.SetVolume(SOUNDS[i].volume);
    }
    auto& music = node.CreateChild(std::string(shell::AudioController::MUSIC))
                      .AddComponent<engine::AudioSource>();
    // The loop sits under the effects; the player's music volume scales it from there.
    music.SetVolume(0.6f);
    auto& audio = node.AddComponent<shell::AudioController>();
    audio.makeMusic = MusicClip;
    audio.SoundsVolume = 0.8f;
    // Low by default: background music in a puzzle is wanted quiet, and 0 turns it off.
    audio.MusicVolume = 0.3f;
}

}  // namespace

void BuildRootScene(engine::Scene& scene, const RootSettings& settings) {
    // First: the consent service and the start-up report the statistics client when they wake.
    scene.CreateRoot(stats::StatsSender::NODE_NAME)
        .AddComponent<stats::StatsSender>(settings.clock);
    scene.CreateRoot(shell::Gdpr::NODE_NAME).AddComponent<shell::Gdpr>(settings.locationUrl);
    scene.CreateRoot(shell::DailyGame::NODE_NAME)
        .AddComponent<shell::DailyGame>(settings.scoreUrl, settings.clock);
    scene.CreateRoot(shell::ChallengeGame::NODE_NAME)
        .AddComponent<shell::ChallengeGame>(settings.siteUrl, settings.challengeShareId);
    auto& safeArea = scene.CreateRoot("ScreenSafeArea").AddComponent<shell::ScreenSafeArea>();
    if (settings.safeAreaOverride) {
        safeArea.Override = true;
        safeArea.SafeArea = *settings.safeAreaOverride;
    }
    scene.CreateRoot("TimedLocks").AddComponent<shell::TimedLocks>();
    scene.CreateRoot("MainThreadExecutor").AddComponent<shell::MainThreadExecutor>();
    BuildAudio(scene);
    // The threshold is the interface's default, meant for a 160 dpi screen.
    scene.CreateRoot("DragThresholdRecalculator").AddComponent<shell::DragThresholdRecalculator>();

    BuildRootAdverts(scene, settings.ads);

    auto& scenesManager = scene.CreateRoot("ScenesManager").AddComponent<shell::ScenesManager>();
    auto& gameEngine = scene.CreateRoot("GameEngine").AddComponent<shell::GameEngine>();
    gameEngine.statsUrl = settings.statsUrl;
    gameEngine.clock = settings.clock;
    gameEngine.firstScene = settings.firstScene;
    gameEngine.afterFirstLoad = settings.afterFirstLoad;
    gameEngine.scenesManager = &scenesManager;
}

}  // namespace kolbrisk::scenes
