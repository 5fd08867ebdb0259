// The preference accessors. A failed save is not reported: the value still holds for this run,
// and the next change tries to write everything again.
#include "shell/PrefsManager.h"

#include <algorithm>
#include <limits>

namespace kolbrisk::shell {

// Keeps only the reference and caches nothing: each getter reads `prefs` at the time of the call,
// unlike PlayerStats, which holds copies.
PrefsManager::PrefsManager(engine::Prefs& prefs) : _prefs(prefs) {}

int PrefsManager::GetTimesRun() const {
    return _prefs.GetInt(TIMES_RUN, 0);
}

// On a first start the missing key reads as 0 and 1 is stored, so GetTimesRun gives 1 during that
// run.
void PrefsManager::IncreaseTimesRun() {
    // A counter at the top of its range stays there instead of wrapping negative.
    int timesRun = GetTimesRun();
    StoreInt(TIMES_RUN, timesRun < std::numeric_limits<int>::max() ? timesRun + 1 : timesRun);
}

bool PrefsManager::GetInterstitialShown() const {
    return _prefs.GetInt(INTERSTITIAL_SHOWN, 0) == 1;
}

void PrefsManager::SetInterstitialShown(bool shown) {
    StoreInt(INTERSTITIAL_SHOWN, shown ? 1 : 0);
}

bool PrefsManager::GetInterstitialAtLaunch() const {
    return _prefs.GetInt(INTERSTITIAL_AT_LAUNCH, 0) == 1;
}

void PrefsManager::SetInterstitialAtLaunch(bool shown) {
    StoreInt(INTERSTITIAL_AT_LAUNCH, shown ? 1 : 0);
}

int PrefsManager::GetInterstitialWait() const {
    return std::max(0, _prefs.GetInt(INTERSTITIAL_WAIT, 0));
}

void PrefsManager::SetInterstitialWait(int seconds) {
    StoreInt(INTERSTITIAL_WAIT, seconds);
}

bool PrefsManager::GetRateAskAgain() const {
    return _prefs.GetInt(RATE_ASK_AGAIN, 1) == 1;
}

void PrefsManager::SetRateAskAgain(bool askAgain) {
    StoreInt(RATE_ASK_AGAIN, askAgain ? 1 : 0);
}

// Empty until a time has been stored, so callers must handle that before reading it as a number.
std::string PrefsManager::GetRateAskedTime() const {
    return _prefs.GetString(RATE_ASKED_TIME, "");
}

void PrefsManager::SetRateAskedTime(std::string_view time) {
    StoreString(RATE_ASKED_TIME, time);
}

// The configured volume is only a fallback and is not stored by reading it, so a player who never
// set a volume follows later changes to the configuration.
float PrefsManager::GetSoundVolume(float configuredVolume) const {
    return _prefs.GetFloat(VOLUME_SOUND, configuredVolume);
}

void PrefsManager::SetSoundVolume(float volume) {
    StoreFloat(VOLUME_SOUND, volume);
}

float PrefsManager::GetMusicVolume(float configuredVolume) const {
    return _prefs.GetFloat(VOLUME_MUSIC, configuredVolume);
}

void PrefsManager::SetMusicVolume(float volume) {
    StoreFloat(VOLUME_MUSIC, volume);
}

// Tests for non-zero, where the rating and interstitial flags test for exactly 1: a stored 2 is on
// here but false there.
bool PrefsManager::GetVibration() const {
    return _prefs.GetInt(VIBRATION, 1) != 0;
}

void PrefsManager::SetVibration(bool on) {
    StoreInt(VIBRATION, on ? 1 : 0);
}

bool PrefsManager::GetFastAnimations() const {
    return _prefs.GetInt(FAST_ANIMATIONS, 0) != 0;
}

void PrefsManager::SetFastAnimations(bool on) {
    StoreInt(FAST_ANIMATIONS, on ? 1 : 0);
}

bool PrefsManager::GetTutorialDone() const {
    return _prefs.GetInt(TUTORIAL_DONE, 0) != 0;
}

void PrefsManager::SetTutorialDone() {
    StoreInt(TUTORIAL_DONE, 1);
}

// The plain number as stored, not checked against the range of AdsStatus.
int PrefsManager::GetAdsStatus() const {
    return _prefs.GetInt(ADS_STATUS, 0);
}

void PrefsManager::SetAdsStatus(int status) {
    StoreInt(ADS_STATUS, status);
}

// The default stands in only for a missing key: once 0 is stored, the player has 0 hints and not
// 3.
int PrefsManager::GetHintCount() const {
    return _prefs.GetInt(HINT_COUNT, NEW_PLAYER_HINTS);
}

void PrefsManager::SetHintCount(int count) {
    StoreInt(HINT_COUNT, count);
}

// The setters of this class all write through this or its float and string counterparts, which
// pair each change with a Save. A new setter should do the same, or its change may not reach
// storage.
void PrefsManager::StoreInt(std::string_view key, int value) {
    _prefs.SetInt(key, value);
    _prefs.Save();
}

void PrefsManager::StoreFloat(std::string_view key, float value) {
    _prefs.SetFloat(key, value);
    _prefs.Save();
}

void PrefsManager::StoreString(std::string_view key, std::string_view value) {
    _prefs.SetString(key, value);
    _prefs.Save();
}

}  // namespace kolbrisk::shell
