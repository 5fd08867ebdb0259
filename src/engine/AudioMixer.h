// Mixes every playing voice into one mono float stream and keeps the audio clock: the seconds of
// samples produced so far. A device pulls samples from its own thread; without one, the world
// advances the clock with game time so scheduled sounds still start and end on time.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/AudioClip.h"

namespace kolbrisk::engine {

class AudioMixer {
public:
    static constexpr int SAMPLE_RATE = AudioClip::SAMPLE_RATE;
    // Mixed samples above this level are bent smoothly towards 1 instead of being cut off.
    static constexpr float LIMITER_KNEE = 0.8f;

    // Voices belong to the main thread: one per audio source, identified by a small number.
    int AddVoice();
    void RemoveVoice(int voice);
    void SetClip(int voice, std::shared_ptr<const AudioClip> clip);
    void SetVolume(int voice, float volume);
    void SetPitch(int voice, float pitch);
    // A looping voice starts its clip again where it ends, until it is stopped.
    void SetLoop(int voice, bool loop);
    // Starts the voice's clip from its beginning at audio time `at`, or at once when that has
    // passed.
    void Play(int voice, double at);
    void Stop(int voice);
    // From Play until the clip has been played to its end or stopped.
    bool IsPlaying(int voice) const;
    int VoiceCount() const;

    // Seconds of samples mixed (or skipped) so far.
    double Time() const;

    // Writes the next `frames` samples to `out`. Called from the device's thread; allocates
    // nothing.
    void Mix(float* out, int frames);
    // Advances the clock and every voice by `frames` samples without producing them.
    void Skip(int64_t frames);
    // While no device pulls samples: advances by `seconds` of game time, carrying fractions of a
    // sample to the next call. Does nothing while a device is attached.
    void AdvanceWithoutDevice(double seconds);
    void SetDeviceAttached(bool attached);
    bool DeviceAttached() const;

    static float Limit(float sample);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool inUse = false;
        bool playing = false;
        bool loop = false;
        int64_t startFrame = 0;
        double position = 0;  // in clip samples
    };
    Voice& At(int voice);
    const Voice& At(int voice) const;
    // Adds the voice's samples for the block starting at `_frame` to `out` (or only advances it
    // when `out` is null).
    void Render(Voice& voice, float* out, int64_t frames) const;

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    int64_t _frame = 0;
    double _carry = 0;
    bool _deviceAttached = false;
};

}  // namespace kolbrisk::engine
