// Every key-value preference of the app, with its type, default and owner, in one place; and the
// app-wide counters kept here (the run counter and the interstitial-shown flag). Every change is
// written to storage at once, so a crash never loses a change that was made.
#pragma once

#include <string>
#include <string_view>

#include "engine/Prefs.h"

namespace kolbrisk::shell {

class PrefsManager {
public:
    // Player records, owned by PlayerStats; int, default 0.
    static constexpr std::string_view BEST_SCORE = "best_score";
    static constexpr std::string_view MAX_NUMBER = "max_number";
    static constexpr std::string_view GAME_NUMBER = "game_number";
    // App starts, the current one included; int, default 0; owned here.
    static constexpr std::string_view TIMES_RUN = "times_run";
    // 1 when an interstitial was shown in the run that last wrote it; int, default 0; owned by
    // the interstitial rules.
    static constexpr std::string_view INTERSTITIAL_SHOWN = "int_s";
    // Whether the last run's first opening of the game showed an interstitial.
    static constexpr std::string_view INTERSTITIAL_AT_LAUNCH = "int_l";
    // Seconds of play still owed before the next interstitial, kept across runs.
    static constexpr std::string_view INTERSTITIAL_WAIT = "int_wait";
    // The rating prompt: may it appear again (int 0 or 1, default 1), and when it was last
    // answered (a decimal 64-bit date value as a string, default empty).
    static constexpr std::string_view RATE_ASK_AGAIN = "rate_ask_again";
    static constexpr std::string_view RATE_ASKED_TIME = "rate_asked_time";
    // Audio volumes; float, default the audio controller's configured volume.
    static constexpr std::string_view VOLUME_SOUND = "volume_sound";
    static constexpr std::string_view VOLUME_MUSIC = "volume_music";
    // Short vibrations on merges and game over; int 0 or 1, default 1.
    static constexpr std::string_view VIBRATION = "vibration";
    static constexpr std::string_view FAST_ANIMATIONS = "fast_animations";
    static constexpr std::string_view TUTORIAL_DONE = "tutorial_done";
    // The tutorial was played to its end; int 0 or 1, default 0. A player who has not scored
    // yet is not shown it again.
    // Advert-consent status (AdsStatus as int); default 0, UNKNOWN; owned by the consent flow.
    static constexpr std::string_view ADS_STATUS = "ads_status";
    // Hints left; int, default NEW_PLAYER_HINTS; owned by the hint counter. A new player gets
    // a few, so the button does something before the first advert is ever offered.
    static constexpr std::string_view HINT_COUNT = "hint_count";
    static constexpr int NEW_PLAYER_HINTS = 3;
    // "seen.combo_points" and "seen.barrier": how many times the game screen has explained the
    // combo-point row and the barrier; int, default 0; owned and named by game::EventCaptions.
    // "stats.*": the usage statistics' session counters; owned and named by stats::StatsData.

    // `prefs` must outlive the manager.
    explicit PrefsManager(engine::Prefs& prefs);

    int GetTimesRun() const;
    // Counts this app start; called once during start-up.
    void IncreaseTimesRun();

    // True exactly when the stored flag is 1.
    bool GetInterstitialShown() const;
    void SetInterstitialShown(bool shown);
    bool GetInterstitialAtLaunch() const;
    void SetInterstitialAtLaunch(bool shown);
    int GetInterstitialWait() const;
    void SetInterstitialWait(int seconds);

    // True exactly when the stored value is 1.
    bool GetRateAskAgain() const;
    void SetRateAskAgain(bool askAgain);
    std::string GetRateAskedTime() const;
    void SetRateAskedTime(std::string_view time);

    float GetSoundVolume(float configuredVolume) const;
    void SetSoundVolume(float volume);
    float GetMusicVolume(float configuredVolume) const;
    void SetMusicVolume(float volume);
    bool GetVibration() const;
    void SetVibration(bool on);
    // The player's "Fast animations": the turn's animations at three times their speed; off at
    // first.
    bool GetFastAnimations() const;
    void SetFastAnimations(bool on);
    bool GetTutorialDone() const;
    void SetTutorialDone();

    int GetAdsStatus() const;
    void SetAdsStatus(int status);

    int GetHintCount() const;
    void SetHintCount(int count);

private:
    void StoreInt(std::string_view key, int value);
    void StoreFloat(std::string_view key, float value);
    void StoreString(std::string_view key, std::string_view value);

    engine::Prefs& _prefs;
};

}  // namespace kolbrisk::shell
