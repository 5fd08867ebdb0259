// The mixer and audio sources: volume, pitch by resampling, sample-exact scheduling, restart and
// stop, the limiter, voices given back, and the clock that follows game time without a device.
#include "engine/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Node.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::engine {
namespace {

constexpr int RATE = AudioMixer::SAMPLE_RATE;

// With one level throughout, an expected output sample is simply value times volume, wherever in
// the clip it falls.
std::shared_ptr<const AudioClip> Constant(size_t length, float value) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(length, value);
    return clip;
}

// s[i] = i / 1000: a straight line, so linear interpolation between samples is exact.
std::shared_ptr<const AudioClip> Ramp(size_t length) {
    auto clip = std::make_shared<AudioClip>();
    for (size_t i = 0; i < length; ++i) {
        clip->samples.push_back(static_cast<float>(i) / 1000);
    }
    return clip;
}

std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    // The filler lies far outside the range of audio, so a sample that Mix leaves unwritten, or
    // adds to instead of overwriting, fails the comparison.
    std::vector<float> out(frames, -9.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, PlaysTheClipAtItsVolumeThenFallsSilent) {
    AudioMixer mixer;
    const int voice = mixer.AddVoice();
    mixer.SetClip(voice, Constant(100, 0.5f));
    mixer.SetVolume(voice, 0.5f);
    mixer.Play(voice, 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));

    const std::vector<float> out = MixFrames(mixer, 150);
    for (int i = 0; i < 150; ++i) {
        // Level 0.5 times volume 0.5 gives 0.25 for the clip's 100 samples; the other 50 must be
        // written as zeros.
        ASSERT_FLOAT_EQ(out[i], i < 100 ? 0.25f : 0.0f) << "sample " << i;
    }
    EXPECT_FALSE(mixer.IsPlaying(voice));
    // The clock counts mixed frames, not sound: the 50 silent ones after the clip's end move it
    // too.
    EXPECT_DOUBLE_EQ(mixer.Time(), 150.0 / RATE);
}

TEST(AudioMixerTest, ALoopingVoicePlaysOnPastItsEndUntilStopped) {
    AudioMixer mixer;
    const int voice = mixer.AddVoice();
    mixer.SetClip(voice, Ramp(100));
    mixer.SetLoop(voice, true);
    mixer.Play(voice, 0);
    // Blocks that do not divide the clip, and a skipped stretch, keep its place.
    std::vector<float> out = MixFrames(mixer, 130);
    // The 100-sample clip wraps inside this block: sample 99 is 0.099, sample 100 is back at 0 and
    // sample 129 is 0.029.
    for (int i = 0; i < 130; ++i) {
        ASSERT_FLOAT_EQ(out[i], static_cast<float>(i % 100) / 1000) << "sample " << i;
    }
    mixer.Skip(1000);
    out = MixFrames(mixer, 10);
    EXPECT_FLOAT_EQ(out[0], 0.03f);  // 1130 samples in
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // The voice now stands 1140 samples in, at 40 in the clip, so with looping off it has 60 left
    // to play. Index 89 falls in the silence after them; a voice still looping would give 0.029
    // there.
    mixer.SetLoop(voice, false);
    out = MixFrames(mixer, 100);
    EXPECT_FLOAT_EQ(out[89], 0);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixerTest, PitchResamplesTheClipAndChangesItsLength) {
    struct Case {
        float pitch;
        int frames;  // output samples until the 200-sample clip has played
    };
    // The length is 200 divided by the pitch, rounded up: at pitch 3 that is 66.7, so 67 output
    // samples.
    for (const Case c : {Case{0.5f, 400}, Case{1, 200}, Case{2, 100}, Case{3, 67}}) {
        // Skipping must move a voice exactly as far as mixing does, so both ways are held to the
        // same end.
        for (const bool mixing : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "pitch " << c.pitch << (mixing ? " mixed" : " skipped"));
            AudioMixer mixer;
            const int voice = mixer.AddVoice();
            mixer.SetClip(voice, Ramp(200));
            mixer.SetPitch(voice, c.pitch);
            mixer.Play(voice, 0);
            if (mixing) {
                const std::vector<float> out = MixFrames(mixer, c.frames - 1);
                // Stops short of the clip's last sample, which has no next one to interpolate
                // towards. At pitch 0.5 the last k checked is 397, position 198.5.
                for (int k = 0; k < c.frames - 1 && k * c.pitch < 199; ++k) {
                    ASSERT_NEAR(out[k], k * c.pitch / 1000, 1e-6) << "sample " << k;
                }
            } else {
                mixer.Skip(c.frames - 1);
            }
            // One output sample before the end the voice must still play: at pitch 3, 66 samples
            // reach position 198 of 200, and the next one passes the end.
            EXPECT_TRUE(mixer.IsPlaying(voice));
            mixer.Skip(1);
            EXPECT_FALSE(mixer.IsPlaying(voice));
        }
    }
}

TEST(AudioMixerTest, ScheduledPlayStartsOnItsSampleAcrossBlocks) {
    AudioMixer mixer;
    const int voice = mixer.AddVoice();
    mixer.SetClip(voice, Constant(10, 0.5f));
    mixer.Play(voice, 1500.0 / RATE);

    // The start lies in the second block, 476 samples in, so the voice must wait through a whole
    // block and then begin in the middle of one.
    std::vector<float> out = MixFrames(mixer, 1024);
    const std::vector<float> second = MixFrames(mixer, 1024);
    out.insert(out.end(), second.begin(), second.end());
    for (int i = 0; i < 2048; ++i) {
        ASSERT_EQ(out[i], i >= 1500 && i < 1510 ? 0.5f : 0.0f) << "sample " << i;
    }

    // A moment already past starts at the next sample mixed.
    mixer.Play(voice, 0.001);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0.5f);
}

TEST(AudioMixerTest, PlayRestartsFromTheBeginningAndStopSilencesAtOnce) {
    AudioMixer mixer;
    const int voice = mixer.AddVoice();
    mixer.SetClip(voice, Ramp(200));
    mixer.Play(voice, 0);
    MixFrames(mixer, 50);
    mixer.Play(voice, 0);
    // The second sample tells the two cases apart: 0.001 after a restart, 0.051 had the voice
    // played on from sample 50.
    EXPECT_FLOAT_EQ(MixFrames(mixer, 2)[1], 0.001f);

    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(MixFrames(mixer, 4), std::vector<float>(4, 0.0f));

    // A new clip replaces the old one and waits for the next Play.
    mixer.Play(voice, 0);
    // The voice is playing at this point, so the swap itself has to stop it.
    mixer.SetClip(voice, Constant(10, 0.25f));
    EXPECT_FALSE(mixer.IsPlaying(voice));
    mixer.Play(voice, 0);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0.25f);
}

TEST(AudioMixerTest, LoudMixesBendBelowFullScaleAndQuietOnesPassUntouched) {
    AudioMixer mixer;
    for (int i = 0; i < 3; ++i) {
        const int voice = mixer.AddVoice();
        mixer.SetClip(voice, Constant(4, 0.7f));
        mixer.Play(voice, 0);
    }
    // Three voices at 0.7 add up to 2.1, more than twice full scale, before the limiter bends the
    // sum.
    const float loud = MixFrames(mixer, 1)[0];
    EXPECT_GT(loud, AudioMixer::LIMITER_KNEE);
    EXPECT_LT(loud, 1.0f);

    // Exact equality on purpose: below the knee the limiter must return its input unchanged, for
    // either sign.
    EXPECT_EQ(AudioMixer::Limit(0.5f), 0.5f);
    EXPECT_EQ(AudioMixer::Limit(-0.8f), -0.8f);
    // Louder input must stay louder even above full scale; a hard clip would make these two equal.
    EXPECT_LT(AudioMixer::Limit(1.0f), AudioMixer::Limit(2.0f));
    EXPECT_LE(AudioMixer::Limit(50.0f), 1.0f);
    EXPECT_FLOAT_EQ(AudioMixer::Limit(-2.0f), -AudioMixer::Limit(2.0f));
    // No step at the knee.
    EXPECT_NEAR(AudioMixer::Limit(AudioMixer::LIMITER_KNEE + 1e-4f),
                AudioMixer::LIMITER_KNEE + 1e-4f, 1e-6);
}

TEST(AudioMixerTest, UnknownVoiceIsAProgrammingError) {
    AudioMixer mixer;
    const int voice = mixer.AddVoice();
    mixer.RemoveVoice(voice);
    // A removed voice's number must not be accepted again, and a query on an unknown voice throws
    // just as a command does.
    EXPECT_THROW(mixer.Play(voice, 0), std::logic_error);
    EXPECT_THROW(mixer.IsPlaying(7), std::logic_error);
}

// Members are initialised in the order declared and each is made from the one above, so they
// cannot be reordered. Each test gets its own fixture, and with it a world whose clock starts at
// zero.
struct AudioSourceTest : ::testing::Test {
    Harness h;
    Scene& scene = h.world.CreateScene("Root");
    Node& node = scene.CreateRoot("Sound");
    AudioSource& source = node.AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, ClockFollowsGameTimeAndScheduledSoundsEndOnTime) {
    // Sixty steps make one second of game time. The clock may be off by one sample, as the mixer
    // counts in whole samples.
    h.Step(60);
    EXPECT_NEAR(h.world.audio().Time(), 1.0, 1.0 / RATE);

    source.SetClip(Constant(RATE / 4, 0.5f));  // 0.25 s
    // Starts at 0.5 s and lasts 0.25 s, so it ends at 0.75 s, between the two checks below. The
    // source already counts as playing while it waits for its start.
    source.PlayScheduled(h.world.audio().Time() + 0.5);
    EXPECT_TRUE(source.IsPlaying());
    h.Step(44);  // 0.733 s
    EXPECT_TRUE(source.IsPlaying());
    h.Step(2);  // 0.767 s
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AttachedDeviceOwnsTheClock) {
    // From here on game steps must leave the clock alone. Nothing calls Mix in this test, so it
    // stays at exactly zero after half a second of steps.
    h.world.audio().SetDeviceAttached(true);
    h.Step(30);
    EXPECT_EQ(h.world.audio().Time(), 0.0);
}

TEST_F(AudioSourceTest, SettingsAreKeptClampedAndReachTheMixer) {
    source.SetClip(Constant(8, 0.5f));
    // Volume is cut to 1, while the pitch of 1.25 is within range and kept as given.
    source.SetVolume(1.5f);
    source.SetPitch(1.25f);
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_EQ(source.Pitch(), 1.25f);
    // Set after the clip, and still has to reach the voice: 0.5 times 0.5 gives 0.25. The clip is
    // constant, so the pitch does not alter the sample.
    source.SetVolume(0.5f);
    source.Play();
    std::vector<float> out(1);
    h.world.audio().Mix(out.data(), 1);
    EXPECT_EQ(out[0], 0.25f);
}

TEST_F(AudioSourceTest, SourceSetUpWhileItsSceneIsBuiltPlays) {
    h.world.RegisterScene("Sounds", [](Scene& built) {
        auto& pop = built.CreateRoot("Pop").AddComponent<AudioSource>();
        pop.SetClip(Constant(8, 0.5f));
        pop.SetVolume(0.5f);
        pop.Play();
    });
    // No step runs between building the scene and mixing, so the calls made in the builder must
    // have reached the mixer already. The fixture's own source has no clip and adds nothing to the
    // sum.
    h.world.CreateScene("Sounds");
    std::vector<float> out(1);
    h.world.audio().Mix(out.data(), 1);
    EXPECT_EQ(out[0], 0.25f);
}

TEST_F(AudioSourceTest, DestroyedSourceGivesItsVoiceBack) {
    Node& other = scene.CreateRoot("Other");
    // This source never plays, yet it holds a voice, which makes the count below two.
    other.AddComponent<AudioSource>().SetVolume(0.5f);
    source.Play();
    EXPECT_EQ(h.world.audio().VoiceCount(), 2);
    other.Destroy();
    // The count is read only after a step, so the test does not demand that Destroy frees the
    // voice at once.
    h.Step();
    EXPECT_EQ(h.world.audio().VoiceCount(), 1);
}

}  // namespace
}  // namespace kolbrisk::engine
