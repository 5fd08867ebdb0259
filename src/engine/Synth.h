// Sound synthesis in code: oscillators (sine, triangle, noise), pitch sweeps and vibrato, an ADSR
// envelope, a gentle low-pass, and mixing tones into a clip; plus the game's eight sound effects
// and its music loop made with them. Every clip is the same on every run (the noise is seeded).
#pragma once

#include <cstdint>

#include "engine/AudioClip.h"
#include "engine/Envelope.h"

namespace kolbrisk::engine::Synth {

enum class Wave { Sine, Triangle, Noise };

// One synthesised note.
struct Tone {
    Wave wave = Wave::Sine;
    double frequency = 440;   // Hz at the start
    double endFrequency = 0;  // Hz at the end of the release, swept exponentially; 0: steady
    double duration = 0.1;    // seconds the note is on; the envelope's release follows
    Envelope envelope;
    float gain = 0.5f;
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // fraction of the frequency
    double lowPass = 0;       // cut-off of a one-pole low-pass in Hz; 0: none
    uint32_t seed = 1;        // of the noise
};

// Mixes the tone into `clip`, starting `at` seconds in; the clip grows as needed.
void Add(AudioClip& clip, const Tone& tone, double at = 0);
// The largest absolute sample.
float Peak(const AudioClip& clip);
// Scales the clip so that its largest absolute sample is `peak`.
void Normalize(AudioClip& clip, float peak);

// The game's sounds.
AudioClip Click();     // a short soft tock for buttons
AudioClip MergePop();  // a rising bubble pop when a line merges
AudioClip Drop();      // a low thud when tiles land
AudioClip Block();     // two hollow knocks when the barrier stops a drop
AudioClip Advance();   // a bright bell arpeggio when the numbers move up
AudioClip Combo();     // a quick rising run and sparkle for a combo
AudioClip Spin();      // a tiny high tick, repeated while percentages count
AudioClip GameOver();  // a falling line of notes sliding down at the end

// Sixteen seconds of calm background music (four chords of soft pads, a low bass and a sparse
// plucked arpeggio) whose end runs seamlessly into its start, for a looping source.
AudioClip MusicLoop();

}  // namespace kolbrisk::engine::Synth
