// The synthesis toolkit: the envelope's shape, oscillator pitch and sweeps, mixing at an offset,
// and the game's eight sounds (length, level, clean ends, the same on every call).
#include "engine/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace kolbrisk::engine {
namespace {

constexpr double RATE = AudioClip::SAMPLE_RATE;

// Upward zero crossings of the samples in [from, to) seconds.
int Crossings(const AudioClip& clip, double from, double to) {
    int count = 0;
    const auto first = static_cast<size_t>(from * RATE);
    const auto last = std::min(clip.samples.size(), static_cast<size_t>(to * RATE));
    for (size_t i = first + 1; i < last; ++i) {
        count += clip.samples[i - 1] < 0 && clip.samples[i] >= 0;
    }
    return count;
}

TEST(SynthTest, EnvelopeRisesDecaysHoldsAndReleasesToSilence) {
    const Envelope e{.attack = 0.1, .decay = 0.2, .sustain = 0.5f, .release = 0.4};
    struct Case {
        double t;
        double gate;
        float level;
    };
    for (const Case c : {Case{-0.01, 1, 0}, Case{0, 1, 0}, Case{0.05, 1, 0.5f}, Case{0.1, 1, 1},
                         Case{0.2, 1, 0.625f}, Case{0.3, 1, 0.5f}, Case{0.9, 1, 0.5f},
                         Case{1.2, 1, 0.125f}, Case{1.4, 1, 0}, Case{2, 1, 0},
                         // Released during the attack: the release starts from the level reached.
                         Case{0.05, 0.05, 0.5f}, Case{0.25, 0.05, 0.125f}}) {
        EXPECT_NEAR(e.At(c.t, c.gate), c.level, 1e-5) << "t " << c.t << " gate " << c.gate;
    }
    EXPECT_DOUBLE_EQ(e.Length(1), 1.4);
}

TEST(SynthTest, OscillatorsPlayTheirPitchAndSweepExponentially) {
    const Envelope flat{.attack = 0, .decay = 0, .sustain = 1, .release = 0};
    for (const Synth::Wave wave : {Synth::Wave::Sine, Synth::Wave::Triangle}) {
        AudioClip steady;
        Synth::Add(steady, {.wave = wave, .frequency = 441, .duration = 1, .envelope = flat});
        EXPECT_NEAR(Crossings(steady, 0, 1), 441, 1);
        EXPECT_NEAR(Synth::Peak(steady), 0.5f, 0.01f);  // the default gain
    }

    // 200 Hz to 800 Hz over one second: the frequency doubles every half second.
    AudioClip sweep;
    Synth::Add(sweep, {.frequency = 200, .endFrequency = 800, .duration = 1, .envelope = flat});
    // Cycles from 0.5 s to 0.6 s: the integral of 200 * 4^t.
    EXPECT_NEAR(Crossings(sweep, 0.5, 0.6), 200 / std::log(4.0) * (std::pow(4.0, 0.6) - 2), 1.5);
    EXPECT_GT(Crossings(sweep, 0.9, 1.0), 3.5 * Crossings(sweep, 0.0, 0.1));
}

TEST(SynthTest, AddMixesAtAnOffsetAndGrowsTheClip) {
    const Synth::Tone tone{.frequency = 1000,
                           .duration = 0.1,
                           .envelope = {.attack = 0, .decay = 0, .sustain = 1, .release = 0.1},
                           .gain = 0.25f};
    AudioClip clip;
    Synth::Add(clip, tone, 0.5);
    ASSERT_EQ(clip.samples.size(), 22050u + 8820u);  // 0.5 s of silence, then 0.2 s
    EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.begin() + 22050,
                            [](float s) { return s == 0; }));

    // A second tone on top adds to the first; Normalize then scales the whole mix.
    Synth::Add(clip, tone, 0.5);
    EXPECT_NEAR(Synth::Peak(clip), 0.5f, 0.01f);
    Synth::Normalize(clip, 0.3f);
    EXPECT_FLOAT_EQ(Synth::Peak(clip), 0.3f);
}

TEST(SynthTest, GameSoundsAreShortCleanAndRepeatable) {
    struct Case {
        std::string name;
        std::function<AudioClip()> make;
        double minSeconds;
        double maxSeconds;
    };
    const Case cases[] = {
        {"Click", Synth::Click, 0.01, 0.06},   {"MergePop", Synth::MergePop, 0.08, 0.3},
        {"Drop", Synth::Drop, 0.08, 0.3},      {"Block", Synth::Block, 0.12, 0.4},
        {"Advance", Synth::Advance, 0.4, 1.2}, {"Combo", Synth::Combo, 0.3, 0.8},
        {"Spin", Synth::Spin, 0.005, 0.03},    {"GameOver", Synth::GameOver, 0.8, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip clip = c.make();
        EXPECT_GE(clip.Duration(), c.minSeconds);
        EXPECT_LE(clip.Duration(), c.maxSeconds);
        const float peak = Synth::Peak(clip);
        EXPECT_GE(peak, 0.35f);
        EXPECT_LE(peak, 0.75f);  // room for a few sounds at once below the mixer's limiter
        for (float s : clip.samples) {
            ASSERT_TRUE(std::isfinite(s));
        }
        // No click at either end: the envelopes start and end in silence.
        EXPECT_LT(std::fabs(clip.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
        EXPECT_EQ(c.make().samples, clip.samples);
    }
}

TEST(SynthTest, TheMusicLoopIsQuietAndRunsIntoItsStartWithoutAClick) {
    const AudioClip clip = Synth::MusicLoop();
    EXPECT_EQ(clip.samples.size(), size_t{16} * AudioClip::SAMPLE_RATE);
    EXPECT_NEAR(Synth::Peak(clip), 0.35f, 1e-6f);
    // The seam is one more step between neighbouring samples, no larger than the loop's own.
    float largestStep = 0;
    for (size_t i = 1; i < clip.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(clip.samples[i] - clip.samples[i - 1]));
    }
    EXPECT_LE(std::fabs(clip.samples.front() - clip.samples.back()), largestStep);
    EXPECT_EQ(Synth::MusicLoop().samples, clip.samples);
}

}  // namespace
}  // namespace kolbrisk::engine
