// When the app may ask the player to rate it: at most once per run, from the fifth start on,
// never again after "yes" or "no", and after "ask again" only once more than 3 days have passed.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/UtcClock.h"
#include "shell/PrefsManager.h"

namespace kolbrisk::shell {

class AskForRateManager {
public:
    // The answer day is kept as this many days when the prompt was never answered.
    static constexpr int NEVER_ASKED_DAYS = 2147483647;

    // `prefsManager` must outlive the manager; `clock` gives "now" for the stored answer time.
    explicit AskForRateManager(PrefsManager& prefsManager,
                               engine::UtcClock clock = engine::SystemUtcNow);

    // This run has not decided yet, the app has started at least 5 times, and the stored
    // answer allows another prompt.
    bool CanAskForRate() const;
    // The stored answer allows another prompt: "ask again" (or no answer) more than 3 days ago.
    bool CanAskForRateAndroid() const;
    // Stores the player's answer and its time; no other prompt in this run.
    void AskedForRate(bool askAgain);
    void DontAskAgainInThisSession();
    // Whole days since the stored answer, or NEVER_ASKED_DAYS without one.
    int GetDaysSinceAskedTime() const;

    // The stored form of a time: the decimal text of a 64-bit value whose low 62 bits count
    // 100-nanosecond intervals since 0001-01-01 00:00:00 UTC and whose bit 62 marks it as UTC.
    static int64_t ToDateValue(std::chrono::system_clock::time_point time);
    // The time of a stored value; none for text that is not such a number.
    static std::optional<std::chrono::system_clock::time_point> ParseDateValue(
        std::string_view text);

private:
    bool _canAskInThisSession = true;
    PrefsManager& _prefsManager;
    engine::UtcClock _clock;
};

}  // namespace kolbrisk::shell
