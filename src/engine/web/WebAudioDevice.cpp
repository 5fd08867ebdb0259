#include "engine/web/WebAudioDevice.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace {

// clang-format off
EM_JS(int, kolbrisk_sound_available, (), {
    return typeof AudioWorkletNode === "function" && typeof AudioContext === "function" &&
           "audioWorklet" in AudioContext.prototype && !!Module.kolbriskSoundWorklet ? 1 : 0;
});

// The context where the page finds it (as it finds SDL's), to resume it on the first touch,
// click or key as browsers require and to suspend it while hidden; the worklet's node joins it
// once its module has loaded. Until then, and while the context is suspended, its clock stands
// still.
EM_JS(void, kolbrisk_sound_open, (int rate), {
    var context = new AudioContext({sampleRate: rate});
    Module.SDL2 = Module.SDL2 || {};
    Module.SDL2.audioContext = context;
    Module.kolbriskSound = {context: context, node: null, pending: []};
    context.audioWorklet.addModule(Module.kolbriskSoundWorklet).then(function() {
        var node = new AudioWorkletNode(context, "kolbrisk-sound",
                                        {numberOfInputs: 0, outputChannelCount: [1]});
        node.connect(context.destination);
        Module.kolbriskSound.node = node;
        Module.kolbriskSound.start = context.currentTime;
        Module.kolbriskSound.pending.forEach(function(chunk) { node.port.postMessage(chunk); });
        Module.kolbriskSound.pending = [];
    }, function(e) {
        console.log("no sound: " + e);
    });
});

// Samples the worklet has played (the context's clock), so the game knows how far ahead it is.
EM_JS(double, kolbrisk_sound_played, (), {
    var sound = Module.kolbriskSound;
    return sound && sound.node
        ? (sound.context.currentTime - sound.start) * sound.context.sampleRate : 0;
});

EM_JS(void, kolbrisk_sound_post, (const float* samples, int count), {
    var chunk = HEAPF32.slice(samples >> 2, (samples >> 2) + count);
    var sound = Module.kolbriskSound;
    if (sound.node) {
        sound.node.port.postMessage(chunk, [chunk.buffer]);
    } else {
        sound.pending.push(chunk);
    }
});

EM_JS(void, kolbrisk_sound_close, (), {
    var sound = Module.kolbriskSound;
    if (sound) {
        sound.context.close();
        Module.kolbriskSound = null;
    }
});
// clang-format on

}  // namespace

namespace kolbrisk::engine {

bool WebAudioDevice::Available() {
    return kolbrisk_sound_available() != 0;
}

WebAudioDevice::WebAudioDevice(AudioMixer& mixer) : _mixer(mixer) {
    kolbrisk_sound_open(AudioMixer::SAMPLE_RATE);
    _mixer.SetDeviceAttached(true);
}

WebAudioDevice::~WebAudioDevice() {
    _mixer.SetDeviceAttached(false);
    kolbrisk_sound_close();
}

void WebAudioDevice::Feed() {
    // Never more than the lead at once: before the worklet runs, its clock stands at zero.
    const double wanted =
        kolbrisk_sound_played() + LEAD_SECONDS * AudioMixer::SAMPLE_RATE - _written;
    if (wanted < 128) {
        return;
    }
    const int frames = static_cast<int>(
        std::min(wanted, LEAD_SECONDS * AudioMixer::SAMPLE_RATE));
    _buffer.resize(static_cast<size_t>(frames));
    _mixer.Mix(_buffer.data(), frames);
    kolbrisk_sound_post(_buffer.data(), frames);
    _written += frames;
}

}  // namespace kolbrisk::engine
