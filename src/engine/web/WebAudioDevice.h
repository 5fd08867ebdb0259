// The browser's sound through an AudioWorklet: the world's mixer fills a little ahead of what the
// page's worklet (web/sound.js) has played, once a frame on the main thread, and posts the
// samples over the worklet's port. Browsers without audioWorklet (a page on plain http other than
// loopback) keep SDL's own device, a ScriptProcessorNode.
#pragma once

#include <vector>

#include "engine/AudioMixer.h"

namespace kolbrisk::engine {

class WebAudioDevice {
public:
    // Samples kept queued ahead of the worklet: enough to ride out a slow frame or two.
    static constexpr double LEAD_SECONDS = 0.1;

    // Whether the page has an audio worklet for the game.
    static bool Available();

    explicit WebAudioDevice(AudioMixer& mixer);
    ~WebAudioDevice();
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    // Once a frame: mixes what the worklet will need next and posts it.
    void Feed();

private:
    AudioMixer& _mixer;
    double _written = 0;  // samples posted since the context started
    std::vector<float> _buffer;
};

}  // namespace kolbrisk::engine
