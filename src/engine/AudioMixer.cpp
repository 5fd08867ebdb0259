// The mixer: voices resampled by pitch with linear interpolation, summed, and bent below full
// scale; the audio clock is the count of samples produced.
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kolbrisk::engine {

// Takes the first free slot before growing the list, and resets it so that nothing of an earlier
// owner's settings remains.
int AudioMixer::AddVoice() {
    std::lock_guard lock(_mutex);
    for (size_t i = 0; i < _voices.size(); ++i) {
        if (!_voices[i].inUse) {
            _voices[i] = Voice{};
            _voices[i].inUse = true;
            return static_cast<int>(i);
        }
    }
    _voices.push_back(Voice{});
    _voices.back().inUse = true;
    return static_cast<int>(_voices.size() - 1);
}

// The slot is emptied, not erased, because voice numbers are indices and the others must stay
// valid. AddVoice may hand this number out again.
void AudioMixer::RemoveVoice(int voice) {
    std::shared_ptr<const AudioClip> released;  // freed after the lock, on this thread
    std::lock_guard lock(_mutex);
    Voice& v = At(voice);
    released = std::move(v.clip);
    v = Voice{};
}

// Takes no lock itself: callers already hold `_mutex`, which cannot be locked twice by one thread.
// The reference must not be kept past that lock, since AddVoice may move the list.
AudioMixer::Voice& AudioMixer::At(int voice) {
    if (voice < 0 || voice >= static_cast<int>(_voices.size()) || !_voices[voice].inUse) {
        throw std::logic_error("Unknown audio voice");
    }
    return _voices[voice];
}

const AudioMixer::Voice& AudioMixer::At(int voice) const {
    return const_cast<AudioMixer*>(this)->At(voice);
}

void AudioMixer::SetClip(int voice, std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(_mutex);
    Voice& v = At(voice);
    // The old clip is swapped out, so its memory is freed on this thread, never in Mix.
    std::swap(v.clip, clip);
    v.playing = false;
}

void AudioMixer::SetVolume(int voice, float volume) {
    std::lock_guard lock(_mutex);
    At(voice).volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetPitch(int voice, float pitch) {
    std::lock_guard lock(_mutex);
    // A pitch of zero or below would hold the voice forever.
    At(voice).pitch = std::clamp(pitch, 0.01f, 16.0f);
}

void AudioMixer::SetLoop(int voice, bool loop) {
    std::lock_guard lock(_mutex);
    At(voice).loop = loop;
}

void AudioMixer::Play(int voice, double at) {
    std::lock_guard lock(_mutex);
    Voice& v = At(voice);
    // A voice with no clip or an empty one never starts, which is why Render can use the clip of a
    // playing voice without a null check.
    v.playing = v.clip && !v.clip->samples.empty();
    v.position = 0;
    // A time already past becomes the current frame, so 0 means at once; 1.5 seconds is frame
    // 66150.
    v.startFrame = std::max(_frame, static_cast<int64_t>(std::llround(at * SAMPLE_RATE)));
}

void AudioMixer::Stop(int voice) {
    std::lock_guard lock(_mutex);
    At(voice).playing = false;
}

bool AudioMixer::IsPlaying(int voice) const {
    std::lock_guard lock(_mutex);
    return At(voice).playing;
}

int AudioMixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.inUse; }));
}

double AudioMixer::Time() const {
    std::lock_guard lock(_mutex);
    return static_cast<double>(_frame) / SAMPLE_RATE;
}

// Needs `_mutex` held, and `_frame` still at the start of the block.
void AudioMixer::Render(Voice& v, float* out, int64_t frames) const {
    if (!v.playing) {
        return;
    }
    // Frames of silence before the voice begins. With `_frame` 1000, a start at 1200 and a block
    // of 512, the first 200 frames are left alone and 312 are filled; a voice already started gets
    // 0.
    const int64_t offset = std::max<int64_t>(0, v.startFrame - _frame);
    if (offset >= frames) {
        return;
    }
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    if (length == 0) {
        v.playing = false;
        return;
    }
    if (!out) {
        // Moves as far as playing would. A clip of 1000 samples at position 900, skipped by 250 at
        // pitch 1, reaches 1150: a loop goes on from 150, any other voice has ended.
        v.position += static_cast<double>(frames - offset) * v.pitch;
        if (v.loop) {
            v.position = std::fmod(v.position, length);
        }
        v.playing = v.position < length;
        return;
    }
    double position = v.position;
    for (int64_t i = offset; i < frames; ++i) {
        if (position >= length) {
            if (!v.loop) {
                break;
            }
            position -= length;
        }
        // The position is fractional whenever the pitch is: 10.25 takes three quarters of sample
        // 10 and one quarter of sample 11.
        const auto index = static_cast<size_t>(position);
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const float a = s[index];
        // A loop runs on into its own start, so the seam has no step.
        const float b = index + 1 < s.size() ? s[index + 1] : (v.loop ? s[0] : 0.0f);
        out[i] += v.volume * (a + (b - a) * fraction);
        position += v.pitch;
    }
    v.position = v.loop && position >= length ? position - length : position;
    v.playing = v.position < length;
}

float AudioMixer::Limit(float sample) {
    const float magnitude = std::fabs(sample);
    if (magnitude <= LIMITER_KNEE) {
        return sample;
    }
    // tanh leaves the knee with slope 1 and never reaches 1, so the bend has no corner.
    constexpr float room = 1 - LIMITER_KNEE;
    // A sum of 1.0 comes out as 0.8 + 0.2 * tanh(1), about 0.95.
    const float bent = LIMITER_KNEE + room * std::tanh((magnitude - LIMITER_KNEE) / room);
    return std::copysign(bent, sample);
}

// Render adds to the buffer, so it has to start at zero. That needs no lock, as the buffer belongs
// to the caller.
void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        Render(v, out, frames);
    }
    // The limiter works on the finished sum: voices bent one by one could still add up to more
    // than 1.
    for (int i = 0; i < frames; ++i) {
        out[i] = Limit(out[i]);
    }
    // Moved only after all voices are rendered, since each measures its start against the
    // beginning of this block.
    _frame += frames;
}

void AudioMixer::Skip(int64_t frames) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        Render(v, nullptr, frames);
    }
    _frame += frames;
}

void AudioMixer::AdvanceWithoutDevice(double seconds) {
    if (DeviceAttached() || seconds <= 0) {
        return;
    }
    // Only whole samples can be skipped. Calls of 0.0001 seconds are 4.41 samples each, so three
    // in a row skip 4, 4 and 5, and the clock does not fall behind.
    _carry += seconds * SAMPLE_RATE;
    const double whole = std::floor(_carry);
    _carry -= whole;
    // Skip takes the lock itself, so this method must not hold it here.
    Skip(static_cast<int64_t>(whole));
}

void AudioMixer::SetDeviceAttached(bool attached) {
    std::lock_guard lock(_mutex);
    _deviceAttached = attached;
}

bool AudioMixer::DeviceAttached() const {
    std::lock_guard lock(_mutex);
    return _deviceAttached;
}

}  // namespace kolbrisk::engine
