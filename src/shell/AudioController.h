// The game's sound effects by name and its music: the player's sound volume applied to every
// effect, the music volume to the music loop (silent at 0), a global mute while an advert is on
// screen, and the volumes kept in the preferences. Merges and game over also buzz the device,
// when the player leaves vibration on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace kolbrisk::engine {
struct AudioClip;
class AudioSource;
}  // namespace kolbrisk::engine

namespace kolbrisk::shell {

// Lives on the root object "AudioController"; its sounds are audio sources on child objects
// named after them ("ClickUi", "MergeTiles", "DropTiles", "Block", "Advance", "Combo", "Spin",
// "GameOver"), found when the controller is created; the child "Music", when there is one, loops
// from the controller's start for the whole run.
class AudioController : public engine::Component {
public:
    static AudioController& Get();

    // Scene value: makes the music's clip, a frame after the start, so its synthesis never
    // delays the first picture.
    std::function<std::shared_ptr<const engine::AudioClip>()> makeMusic;
    // Scene values: the volumes used while none is stored, and the buzzes' lengths.
    float MusicVolume = 0.5f;
    float SoundsVolume = 0.8f;
    int MergeVibrationMs = 15;
    int GameOverVibrationMs = 80;

    static constexpr std::string_view MUSIC = "Music";

    void Awake() override;
    void Start() override;

    void PlayClickUi();
    // Higher for each merge of a settling: pitch min(2, 1 + 0.1 × mergeCount), kept until the
    // next merge sets it.
    void PlayMerge(int mergeCount);
    // Scheduled on the audio clock `delay` seconds ahead, in step with animations that start
    // later in this frame.
    void PlayDropTiles(double delay);
    void PlayBlock(double delay);
    void PlayAdvance(double delay);
    void PlayCombo();
    void PlaySpin();
    void PlayGameOver();

    float GetSoundsVolume() const { return _soundsVolume; }
    // 0 to 1; applied at once.
    void SetSoundVolume(float volume);
    float GetMusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float volume);
    bool GetVibration() const { return _vibration; }
    void SetVibration(bool on) { _vibration = on; }
    // Stores both volumes and the vibration setting in the preferences.
    void SaveVolumes();
    // Silences every sound while an advert is on screen, and brings them back.
    void Mute();
    void UnMute();
    void UpdateSourceVolumes();

    // The source of a sound; a name without one is a programming error.
    engine::AudioSource& SourceOf(std::string_view name) const;

private:
    struct Source {
        engine::AudioSource* AudioSource;
        float InitialVolume;  // the source's own volume in the scene
    };
    engine::Routine StartMusic();
    void Play(std::string_view name) const;
    void PlayAfter(std::string_view name, double delay) const;
    void Buzz(int milliseconds) const;

    std::map<std::string, Source, std::less<>> _sources;
    Source _music{nullptr, 0};
    float _musicVolume = 0;
    float _soundsVolume = 0;
    float _muteVolume = 1;
    bool _vibration = true;
};

}  // namespace kolbrisk::shell
