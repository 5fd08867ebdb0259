// The audio source keeps its own copy of its settings, so reading them never waits for the
// mixer, and hands every change to its voice in the mixer.
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/AudioMixer.h"
#include "engine/World.h"

namespace kolbrisk::engine {

AudioMixer& AudioSource::Mixer() {
    if (!_mixer) {
        _mixer = &world().audio();
        _voice = _mixer->AddVoice();
        _mixer->SetClip(_voice, _clip);
        _mixer->SetVolume(_voice, _volume);
        _mixer->SetPitch(_voice, _pitch);
        _mixer->SetLoop(_voice, _loop);
    }
    return *_mixer;
}

AudioSource::~AudioSource() {
    if (_mixer) {
        _mixer->RemoveVoice(_voice);
    }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    _clip = clip;
    Mixer().SetClip(_voice, std::move(clip));
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    Mixer().SetVolume(_voice, _volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    Mixer().SetPitch(_voice, pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    Mixer().SetLoop(_voice, loop);
}

void AudioSource::Play() {
    Mixer().Play(_voice, 0);
}

void AudioSource::PlayScheduled(double atAudioTime) {
    Mixer().Play(_voice, atAudioTime);
}

void AudioSource::Stop() {
    Mixer().Stop(_voice);
}

bool AudioSource::IsPlaying() const {
    return _mixer && _mixer->IsPlaying(_voice);
}

}  // namespace kolbrisk::engine
