// Opening the device as mono 32-bit float at the mixer's rate (SDL converts to what the card
// wants), and the callback, which only mixes into SDL's buffer.
#include "engine/sdl/SdlAudioDevice.h"

#include <string>

#include "engine/Log.h"

namespace kolbrisk::engine {

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer) : _mixer(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("No audio, playing silent: ") + SDL_GetError());
        return;
    }
    _subsystem = true;
    SDL_AudioSpec want{};
    want.freq = AudioMixer::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioDevice::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        Log(std::string("No audio device, playing silent: ") + SDL_GetError());
        return;
    }
    _mixer.SetDeviceAttached(true);
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for a running callback
        _mixer.SetDeviceAttached(false);
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Pull(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->_mixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace kolbrisk::engine
