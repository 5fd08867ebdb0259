// The synthesis toolkit and the game's sounds. Gains are set by ear and each sound is normalised
// to its own peak, well below full scale, so that several sounds at once stay under the mixer's
// limiter.
#include "engine/Synth.h"

#include <algorithm>
#include <cmath>

namespace kolbrisk::engine::Synth {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RATE = AudioClip::SAMPLE_RATE;

// xorshift32: cheap, and the same noise on every run and machine.
float NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// `phase` in cycles, 0 to 1.
float Oscillate(Wave wave, double phase, uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2 * PI * phase));
        case Wave::Triangle:
            return static_cast<float>(4 * std::fabs(phase - 0.5) - 1);
        case Wave::Noise:
            return NextNoise(noise);
    }
    return 0;
}

// Equal-tempered pitch, `semitones` from A4.
double Note(double semitones) {
    return 440 * std::pow(2.0, semitones / 12);
}

}  // namespace

void Add(AudioClip& clip, const Tone& tone, double at) {
    const double length = tone.envelope.Length(tone.duration);
    const auto first = static_cast<size_t>(std::llround(std::max(at, 0.0) * RATE));
    // Less a hair, so that a length of whole samples in decimal does not round up by one.
    const auto count = static_cast<size_t>(std::ceil(length * RATE - 1e-6));
    if (clip.samples.size() < first + count) {
        clip.samples.resize(first + count, 0.0f);
    }
    const double sweep = tone.endFrequency > 0 ? std::log(tone.endFrequency / tone.frequency) : 0;
    const double smoothing = tone.lowPass > 0 ? 1 - std::exp(-2 * PI * tone.lowPass / RATE) : 1;
    uint32_t noise = tone.seed ? tone.seed : 1;
    double phase = 0;
    double filtered = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Most tones hold their pitch: no exponential to take for them.
        double frequency =
            sweep != 0 ? tone.frequency * std::exp(sweep * t / length) : tone.frequency;
        if (tone.vibratoDepth > 0) {
            frequency *= 1 + tone.vibratoDepth * std::sin(2 * PI * tone.vibratoRate * t);
        }
        const float raw = Oscillate(tone.wave, phase, noise);
        phase += frequency / RATE;
        phase -= std::floor(phase);
        filtered += smoothing * (raw - filtered);
        clip.samples[first + i] +=
            tone.gain * tone.envelope.At(t, tone.duration) * static_cast<float>(filtered);
    }
}

float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float s : clip.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

void Normalize(AudioClip& clip, float peak) {
    const float current = Peak(clip);
    if (current <= 0) {
        return;
    }
    const float scale = peak / current;
    for (float& s : clip.samples) {
        s *= scale;
    }
}

AudioClip Click() {
    AudioClip clip;
    Add(clip, {.frequency = 1500,
               .endFrequency = 900,
               .duration = 0.004,
               .envelope = {.attack = 0.001, .decay = 0.012, .sustain = 0, .release = 0.02},
               .gain = 0.6f});
    Add(clip, {.wave = Wave::Noise,
               .duration = 0.002,
               .envelope = {.attack = 0.0005, .decay = 0.004, .sustain = 0, .release = 0.004},
               .gain = 0.25f,
               .lowPass = 5000,
               .seed = 7});
    Normalize(clip, 0.5f);
    return clip;
}

AudioClip MergePop() {
    AudioClip clip;
    const Envelope pop{.attack = 0.003, .decay = 0.06, .sustain = 0.3f, .release = 0.07};
    Add(clip,
        {.frequency = 330, .endFrequency = 880, .duration = 0.08, .envelope = pop, .gain = 0.6f});
    Add(clip, {.wave = Wave::Triangle,
               .frequency = 660,
               .endFrequency = 1760,
               .duration = 0.08,
               .envelope = pop,
               .gain = 0.12f});
    Normalize(clip, 0.7f);
    return clip;
}

AudioClip Drop() {
    AudioClip clip;
    Add(clip, {.frequency = 150,
               .endFrequency = 55,
               .duration = 0.05,
               .envelope = {.attack = 0.002, .decay = 0.08, .sustain = 0.2f, .release = 0.09},
               .gain = 0.7f});
    Add(clip, {.wave = Wave::Noise,
               .duration = 0.015,
               .envelope = {.attack = 0.001, .decay = 0.03, .sustain = 0, .release = 0.04},
               .gain = 0.35f,
               .lowPass = 700,
               .seed = 11});
    Normalize(clip, 0.75f);
    return clip;
}

AudioClip Block() {
    AudioClip clip;
    const Envelope knock{.attack = 0.001, .decay = 0.07, .sustain = 0, .release = 0.05};
    const double hits[] = {0, 0.1};
    const double pitches[] = {220, 185};
    for (int i = 0; i < 2; ++i) {
        Add(clip,
            {.wave = Wave::Triangle,
             .frequency = pitches[i],
             .duration = 0.03,
             .envelope = knock,
             .gain = 0.5f},
            hits[i]);
        Add(clip,
            {.frequency = pitches[i] * 1.5, .duration = 0.03, .envelope = knock, .gain = 0.25f},
            hits[i]);
        Add(clip,
            {.wave = Wave::Noise,
             .duration = 0.01,
             .envelope = {.attack = 0.0005, .decay = 0.02, .sustain = 0, .release = 0.02},
             .gain = 0.3f,
             .lowPass = 1500,
             .seed = 23u + static_cast<uint32_t>(i)},
            hits[i]);
    }
    Normalize(clip, 0.7f);
    return clip;
}

AudioClip Advance() {
    AudioClip clip;
    // C6, E6, G6, C7: a major arpeggio of bells (a sine with the inharmonic partials of a bell).
    const double notes[] = {Note(15), Note(19), Note(22), Note(27)};
    const Envelope bell{.attack = 0.002, .decay = 0.35, .sustain = 0, .release = 0.25};
    for (int i = 0; i < 4; ++i) {
        const double at = 0.07 * i;
        Add(clip, {.frequency = notes[i], .duration = 0.06, .envelope = bell, .gain = 0.5f}, at);
        Add(clip, {.frequency = notes[i] * 2.76, .duration = 0.03, .envelope = bell, .gain = 0.12f},
            at);
        Add(clip, {.frequency = notes[i] * 5.4, .duration = 0.01, .envelope = bell, .gain = 0.02f},
            at);
    }
    Normalize(clip, 0.65f);
    return clip;
}

AudioClip Combo() {
    AudioClip clip;
    // G5, A5, B5, D6, G6 in quick succession, then a soft high sparkle.
    const double run[] = {Note(10), Note(12), Note(14), Note(17), Note(22)};
    const Envelope pluck{.attack = 0.002, .decay = 0.1, .sustain = 0.15f, .release = 0.12};
    for (int i = 0; i < 5; ++i) {
        // The low-pass tames the triangle's upper harmonics, which fold back as a hiss this high.
        Add(clip,
            {.wave = Wave::Triangle,
             .frequency = run[i],
             .duration = 0.05,
             .envelope = pluck,
             .gain = 0.45f,
             .lowPass = 3000},
            0.045 * i);
    }
    Add(clip,
        {.frequency = Note(34),
         .duration = 0.05,
         .envelope = {.attack = 0.01, .decay = 0.1, .sustain = 0.2f, .release = 0.2},
         .gain = 0.15f,
         .vibratoRate = 12,
         .vibratoDepth = 0.01},
        0.2);
    Normalize(clip, 0.65f);
    return clip;
}

AudioClip Spin() {
    AudioClip clip;
    Add(clip, {.frequency = 3500,
               .duration = 0.002,
               .envelope = {.attack = 0.0005, .decay = 0.006, .sustain = 0, .release = 0.008},
               .gain = 0.5f});
    Add(clip, {.wave = Wave::Noise,
               .duration = 0.001,
               .envelope = {.attack = 0.0003, .decay = 0.003, .sustain = 0, .release = 0.003},
               .gain = 0.2f,
               .lowPass = 9000,
               .seed = 31});
    Normalize(clip, 0.4f);
    return clip;
}

AudioClip GameOver() {
    AudioClip clip;
    // G4, E4, C4, then G3 sliding down to C3 with a slow vibrato.
    const double fall[] = {Note(-2), Note(-5), Note(-9)};
    const Envelope note{.attack = 0.005, .decay = 0.12, .sustain = 0.4f, .release = 0.15};
    for (int i = 0; i < 3; ++i) {
        Add(clip,
            {.wave = Wave::Triangle,
             .frequency = fall[i],
             .duration = 0.14,
             .envelope = note,
             .gain = 0.5f},
            0.2 * i);
    }
    Add(clip,
        {.wave = Wave::Triangle,
         .frequency = Note(-14),
         .endFrequency = Note(-21),
         .duration = 0.45,
         .envelope = {.attack = 0.01, .decay = 0.2, .sustain = 0.5f, .release = 0.35},
         .gain = 0.55f,
         .vibratoRate = 5,
         .vibratoDepth = 0.012},
        0.6);
    Normalize(clip, 0.7f);
    return clip;
}

AudioClip MusicLoop() {
    constexpr double CHORD_SECONDS = 4;
    // C, A minor, F, G: root, third and fifth around middle C, in semitones from A4.
    const double chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const Envelope pad{.attack = 1.2, .decay = 0.8, .sustain = 0.7f, .release = 1.4};
    const Envelope pluck{.attack = 0.004, .decay = 0.25, .sustain = 0, .release = 0.3};
    AudioClip clip;
    for (int c = 0; c < 4; ++c) {
        const double at = CHORD_SECONDS * c;
        for (const double note : chords[c]) {
            Add(clip,
                {.frequency = Note(note),
                 .duration = CHORD_SECONDS - 0.6,
                 .envelope = pad,
                 .gain = 0.16f},
                at);
        }
        Add(clip,
            {.frequency = Note(chords[c][0] - 12),
             .duration = CHORD_SECONDS - 0.8,
             .envelope = {.attack = 0.3, .decay = 1.0, .sustain = 0.5f, .release = 1.0},
             .gain = 0.2f},
            at);
        // Up and down the chord an octave higher, a note every half second.
        const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int i = 0; i < 8; ++i) {
            Add(clip,
                {.wave = Wave::Triangle,
                 .frequency = Note(chords[c][order[i]] + 12),
                 .duration = 0.08,
                 .envelope = pluck,
                 .gain = 0.07f,
                 .lowPass = 2200},
                at + 0.5 * i);
        }
    }
    // The last chord's release sounds on over the start of the loop, as it would when played
    // again: fold what runs past the end onto the beginning.
    const size_t length = static_cast<size_t>(4 * CHORD_SECONDS * AudioClip::SAMPLE_RATE);
    for (size_t i = length; i < clip.samples.size(); ++i) {
        clip.samples[i - length] += clip.samples[i];
    }
    clip.samples.resize(length);
    Normalize(clip, 0.35f);
    return clip;
}

}  // namespace kolbrisk::engine::Synth
