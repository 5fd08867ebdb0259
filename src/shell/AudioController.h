// The game's sound effects by name: the player's sound volume applied to every source, a global
// mute while an advert is on screen, and the volumes kept in the preferences. The music volume
// is held and stored for the settings but no music plays. Merges and game over also buzz the
// device, when the player leaves vibration on.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace kolbrisk::engine {
class AudioSource;
}

namespace kolbrisk::shell {

// Lives on the root object "AudioController"; its sounds are audio sources on child objects
// named after them ("ClickUi", "MergeTiles", "DropTiles", "Block", "Advance", "Combo", "Spin",
// "GameOver"), found when the controller is created.
class AudioController : public engine::Component {
public:
    static AudioController& Get();

    // Scene values: the volumes used while none is stored, and the buzzes' lengths.
    float MusicVolume = 0.5f;
    float SoundsVolume = 0.8f;
    int MergeVibrationMs = 15;
    int GameOverVibrationMs = 80;

    void Awake() override;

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
    void Play(std::string_view name) const;
    void PlayAfter(std::string_view name, double delay) const;
    void Buzz(int milliseconds) const;

    std::map<std::string, Source, std::less<>> _sources;
    float _musicVolume = 0;
    float _soundsVolume = 0;
    float _muteVolume = 1;
    bool _vibration = true;
};

}  // namespace kolbrisk::shell
