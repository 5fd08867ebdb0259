// The sound effects and the music: every named sound has its source, volumes scale the
// sources' own levels and mute during adverts, the music loops from the start, quiet by default
// and silent at 0, the merge pop rises with the merge count, delayed sounds start on the
// audio clock, the volumes are kept for the next start, and merges and game over buzz the device
// unless the player turned vibration off.
#include "shell/AudioController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "support/RootFixture.h"
#include "support/TempFolder.h"

namespace kolbrisk::shell {
namespace {

class AudioControllerTest : public ::testing::Test {
protected:
    test::RootFixture f;
    AudioController& audio = f.audio;
};

TEST_F(AudioControllerTest, EveryOperationPlaysItsOwnSource) {
    struct Case {
        const char* source;
        std::function<void()> play;
    };
    const std::vector<Case> cases{
        {"ClickUi", [&] { audio.PlayClickUi(); }},
        {"MergeTiles", [&] { audio.PlayMerge(1); }},
        {"DropTiles", [&] { audio.PlayDropTiles(0); }},
        {"Block", [&] { audio.PlayBlock(0); }},
        {"Advance", [&] { audio.PlayAdvance(0); }},
        {"Combo", [&] { audio.PlayCombo(); }},
        {"Spin", [&] { audio.PlaySpin(); }},
        {"GameOver", [&] { audio.PlayGameOver(); }},
    };
    for (const Case& c : cases) {
        for (const Case& other : cases) {
            audio.SourceOf(other.source).Stop();
        }
        c.play();
        for (const Case& other : cases) {
            EXPECT_EQ(audio.SourceOf(other.source).IsPlaying(), &other == &c)
                << c.source << " played, " << other.source << " checked";
        }
        EXPECT_GT(audio.SourceOf(c.source).Clip()->Duration(), 0);
    }
    EXPECT_THROW(audio.SourceOf("Music"), std::logic_error);
}

TEST_F(AudioControllerTest, MusicLoopsAtTheMusicVolumeSilentAtZeroAndMutedForAdverts) {
    engine::AudioSource& music =
        *audio.node().FindChild("Music")->GetComponent<engine::AudioSource>();
    f.StepSeconds(0.1);
    ASSERT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.Loop());
    const float level = music.Volume() / audio.GetMusicVolume();  // the source's own level
    EXPECT_LE(audio.GetMusicVolume(), 0.3f) << "quiet by default";
    f.StepSeconds(music.Clip()->Duration() + 1);
    EXPECT_TRUE(music.IsPlaying()) << "past the end of its clip";

    audio.SetMusicVolume(0);
    EXPECT_EQ(music.Volume(), 0);
    audio.SetMusicVolume(1);
    EXPECT_FLOAT_EQ(music.Volume(), level);
    audio.SetSoundVolume(0);
    EXPECT_FLOAT_EQ(music.Volume(), level) << "the sound volume is the effects'";
    audio.Mute();
    EXPECT_EQ(music.Volume(), 0);
    audio.UnMute();
    EXPECT_FLOAT_EQ(music.Volume(), level);
}

TEST_F(AudioControllerTest, SoundVolumeScalesEachSourcesOwnLevelAndMuteSilencesAll) {
    EXPECT_FLOAT_EQ(audio.GetSoundsVolume(), audio.SoundsVolume);  // nothing stored yet
    EXPECT_FLOAT_EQ(audio.GetMusicVolume(), audio.MusicVolume);
    engine::AudioSource& merge = audio.SourceOf("MergeTiles");  // set to 0.8 in the scene
    audio.SetSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(merge.Volume(), 0.4f);
    audio.Mute();
    EXPECT_EQ(merge.Volume(), 0);
    audio.SetSoundVolume(1);
    EXPECT_EQ(merge.Volume(), 0);  // still muted
    audio.UnMute();
    EXPECT_FLOAT_EQ(merge.Volume(), 0.8f);
}

TEST_F(AudioControllerTest, MergePopRisesWithTheMergeCountUpToTwiceThePitch) {
    struct Case {
        int mergeCount;
        float pitch;
    };
    engine::AudioSource& merge = audio.SourceOf("MergeTiles");
    for (const Case c : {Case{1, 1.1f}, Case{3, 1.3f}, Case{10, 2}, Case{15, 2}}) {
        audio.PlayMerge(c.mergeCount);
        EXPECT_FLOAT_EQ(merge.Pitch(), c.pitch) << c.mergeCount << " merges";
    }
    audio.PlayClickUi();
    EXPECT_FLOAT_EQ(merge.Pitch(), 2);  // kept until the next merge
}

TEST_F(AudioControllerTest, DelayedSoundStartsThatFarAheadOnTheAudioClock) {
    f.h.Step(10);
    engine::AudioSource& drop = audio.SourceOf("DropTiles");
    const double length = drop.Clip()->Duration();
    audio.PlayDropTiles(0.5);
    // Played at once it would be over by now.
    f.StepSeconds(length + 0.25);
    EXPECT_TRUE(drop.IsPlaying());
    f.StepSeconds(0.25 + 2.0 / 60);
    EXPECT_FALSE(drop.IsPlaying());
}

TEST_F(AudioControllerTest, MergesAndGameOverBuzzUnlessVibrationIsOffOrAnAdvertShows) {
    std::vector<int>& buzzes = f.h.platform.vibrations;
    EXPECT_TRUE(audio.GetVibration()) << "on by default";
    audio.PlayMerge(1);
    audio.PlayGameOver();
    audio.PlayDropTiles(0);
    audio.PlayClickUi();
    EXPECT_EQ(buzzes, (std::vector<int>{audio.MergeVibrationMs, audio.GameOverVibrationMs}));
    audio.Mute();
    audio.PlayMerge(1);
    audio.UnMute();
    audio.SetVibration(false);
    audio.PlayMerge(2);
    audio.PlayGameOver();
    EXPECT_EQ(buzzes.size(), 2u);
}

TEST(AudioControllerRunsTest, SavedVolumesAreTheNextStartsVolumes) {
    test::TempFolder folder;
    {
        test::RootFixture first(folder.Path());
        first.audio.SetSoundVolume(0.3f);
        first.audio.SetMusicVolume(0.7f);
        first.audio.SetVibration(false);
        first.audio.SaveVolumes();
    }
    test::RootFixture second(folder.Path());
    EXPECT_FALSE(second.audio.GetVibration());
    EXPECT_FLOAT_EQ(second.audio.GetSoundsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(second.audio.GetMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(second.audio.SourceOf("MergeTiles").Volume(), 0.8f * 0.3f);
}

}  // namespace
}  // namespace kolbrisk::shell
