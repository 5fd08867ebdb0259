// A sound player on a node: a clip, its volume and pitch, played at once or at a moment of the
// audio clock. The mixer of the node's world does the playing.
#pragma once

#include <memory>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace kolbrisk::engine {

class AudioMixer;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // 0 to 1; applies to a sound already playing too.
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    // Playback speed: 2 plays an octave higher and in half the time.
    void SetPitch(float pitch);
    float Pitch() const { return _pitch; }
    // A looping source plays its clip over and over until stopped.
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }

    // Starts the clip from its beginning, restarting it when it plays.
    void Play();
    // Starts the clip at `atAudioTime` seconds of the mixer's clock (at once when that has passed).
    void PlayScheduled(double atAudioTime);
    void Stop();
    // From Play (or PlayScheduled) until the clip has ended or the source is stopped.
    bool IsPlaying() const;

private:
    // The voice is taken on first use rather than in Awake, which a scene under construction
    // runs only after its builder has set the source up.
    AudioMixer& Mixer();

    AudioMixer* _mixer = nullptr;
    int _voice = -1;
    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
};

}  // namespace kolbrisk::engine
