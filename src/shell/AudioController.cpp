/*
 * Keeps the child audio sources by name and sets each one's volume as a product of its scene
 * volume, the player's setting and the mute factor. Awake collects the sources and loads the
 * settings, Start launches the music routine, and the setters and mute calls recompute all volumes
 * through UpdateSourceVolumes. Changed settings reach the preferences only through SaveVolumes.
 */
#include "shell/AudioController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Service.h"
#include "shell/PrefsManager.h"

namespace kolbrisk::shell {

AudioController& AudioController::Get() {
    return engine::GetService<AudioController>("AudioController");
}

void AudioController::Awake() {
    _muteVolume = 1;
    for (const auto& child : node().Children()) {
        if (auto* source = child->GetComponent<engine::AudioSource>()) {
            if (child->name == MUSIC) {
                // The scene volume is remembered before anything scales it, because
                // UpdateSourceVolumes overwrites the source's own value.
                _music = {source, source->Volume()};
            } else {
                // Of two children with the same name the later one wins, and the earlier is
                // neither played nor scaled here.
                _sources.insert_or_assign(child->name, Source{source, source->Volume()});
            }
        }
    }
    const PrefsManager prefs(world().prefs());
    _soundsVolume = prefs.GetSoundVolume(SoundsVolume);
    _musicVolume = prefs.GetMusicVolume(MusicVolume);
    _vibration = prefs.GetVibration();
    UpdateSourceVolumes();
}

void AudioController::Start() {
    if (_music.AudioSource) {
        StartRoutine(StartMusic());
    }
}

engine::Routine AudioController::StartMusic() {
    co_await engine::NextFrame{};
    engine::AudioSource& music = *_music.AudioSource;
    // A clip set in the scene is kept; makeMusic is called only without one. With neither, the
    // music stays silent.
    if (!music.Clip() && makeMusic) {
        music.SetClip(makeMusic());
    }
    if (music.Clip()) {
        music.SetLoop(true);
        music.Play();
    }
}

void AudioController::Buzz(int milliseconds) const {
    // Nothing buzzes under an advert, as nothing sounds.
    if (_vibration && _muteVolume > 0) {
        world().platform().Vibrate(milliseconds);
    }
}

engine::AudioSource& AudioController::SourceOf(std::string_view name) const {
    auto it = _sources.find(name);
    if (it == _sources.end()) {
        throw std::logic_error("No audio source \"" + std::string(name) + "\"");
    }
    return *it->second.AudioSource;
}

void AudioController::Play(std::string_view name) const {
    SourceOf(name).Play();
}

void AudioController::PlayAfter(std::string_view name, double delay) const {
    engine::AudioSource& source = SourceOf(name);
    // PlayScheduled takes a time on the audio clock, not a delay: at clock time 12.0 a delay of
    // 0.3 schedules 12.3.
    source.PlayScheduled(source.world().audio().Time() + delay);
}

void AudioController::PlayClickUi() {
    Play("ClickUi");
}

void AudioController::PlayMerge(int mergeCount) {
    engine::AudioSource& source = SourceOf("MergeTiles");
    // Three merges give pitch 1.3; from ten on it stays at 2.
    source.SetPitch(std::min(2.0f, 1 + 0.1f * static_cast<float>(mergeCount)));
    source.Play();
    Buzz(MergeVibrationMs);
}

void AudioController::PlayDropTiles(double delay) {
    PlayAfter("DropTiles", delay);
}
void AudioController::PlayBlock(double delay) {
    PlayAfter("Block", delay);
}
void AudioController::PlayAdvance(double delay) {
    PlayAfter("Advance", delay);
}
void AudioController::PlayCombo() {
    Play("Combo");
}
void AudioController::PlaySpin() {
    Play("Spin");
}
void AudioController::PlayGameOver() {
    Play("GameOver");
    Buzz(GameOverVibrationMs);
}

void AudioController::SetSoundVolume(float volume) {
    // Heard at once but not stored: without SaveVolumes the change is lost with the controller.
    _soundsVolume = volume;
    UpdateSourceVolumes();
}

void AudioController::SetMusicVolume(float volume) {
    _musicVolume = volume;
    UpdateSourceVolumes();
}

void AudioController::SaveVolumes() {
    PrefsManager prefs(world().prefs());
    prefs.SetMusicVolume(_musicVolume);
    prefs.SetSoundVolume(_soundsVolume);
    prefs.SetVibration(_vibration);
}

void AudioController::Mute() {
    // A factor of its own leaves the player's volumes untouched, so UnMute can bring them back. It
    // is no counter: one UnMute ends any number of Mute calls.
    _muteVolume = 0;
    UpdateSourceVolumes();
}

void AudioController::UnMute() {
    _muteVolume = 1;
    UpdateSourceVolumes();
}

void AudioController::UpdateSourceVolumes() {
    for (const auto& [name, source] : _sources) {
        // A scene volume of 0.5 at a player volume of 0.8 plays at 0.4, and at 0 while muted.
        source.AudioSource->SetVolume(source.InitialVolume * _soundsVolume * _muteVolume);
    }
    if (_music.AudioSource) {
        _music.AudioSource->SetVolume(_music.InitialVolume * _musicVolume * _muteVolume);
    }
}

}  // namespace kolbrisk::shell
