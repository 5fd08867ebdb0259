// The sound card, fed by the world's mixer from SDL's audio thread. When no device opens (no
// sound card, no audio driver), it says so once and the game plays on silent, its audio clock
// then following game time.
#pragma once

#include <SDL.h>

#include "engine/AudioMixer.h"

namespace kolbrisk::engine {

class SdlAudioDevice {
public:
    static constexpr int BUFFER_FRAMES = 1024;  // about 23 ms at 44100 Hz

    explicit SdlAudioDevice(AudioMixer& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsOpen() const { return _device != 0; }

private:
    static void Pull(void* self, Uint8* stream, int bytes);

    AudioMixer& _mixer;
    SDL_AudioDeviceID _device = 0;
    bool _subsystem = false;
};

}  // namespace kolbrisk::engine
