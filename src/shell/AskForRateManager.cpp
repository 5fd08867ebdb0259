/*
 * Decides from the stored start count, answer and answer time whether the rating prompt may
 * appear. AskedForRate writes the time as decimal text through ToDateValue, and
 * GetDaysSinceAskedTime reads it back through ParseDateValue and compares it with the clock. The
 * session flag lives only in memory, so a new manager starts with it set.
 */
#include "shell/AskForRateManager.h"

#include <charconv>
#include <string>

namespace kolbrisk::shell {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// 100-nanosecond intervals from 0001-01-01 to 1970-01-01, the system clock's epoch.
constexpr int64_t TICKS_AT_UNIX_EPOCH = 621'355'968'000'000'000;
constexpr int64_t UTC_KIND_BIT = int64_t{1} << 62;
constexpr int64_t TICKS_MASK = UTC_KIND_BIT - 1;
constexpr int64_t TICKS_PER_DAY = 864'000'000'000;

int64_t TicksOf(std::chrono::system_clock::time_point time) {
    // For 1970-01-02 00:00 UTC this is 621'355'968'000'000'000 + 864'000'000'000 =
    // 621'356'832'000'000'000.
    return TICKS_AT_UNIX_EPOCH + std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
}

}  // namespace

AskForRateManager::AskForRateManager(PrefsManager& prefsManager, engine::UtcClock clock)
    : _prefsManager(prefsManager), _clock(std::move(clock)) {}

bool AskForRateManager::CanAskForRate() const {
    return _canAskInThisSession && _prefsManager.GetTimesRun() >= 5 && CanAskForRateAndroid();
}

bool AskForRateManager::CanAskForRateAndroid() const {
    // Whole days are compared: 3 days and 23 hours count as 3 and still refuse, 4 days pass.
    // NEVER_ASKED_DAYS passes too.
    return _prefsManager.GetRateAskAgain() && GetDaysSinceAskedTime() > 3;
}

void AskForRateManager::AskedForRate(bool askAgain) {
    _prefsManager.SetRateAskAgain(askAgain);
    _prefsManager.SetRateAskedTime(std::to_string(ToDateValue(_clock())));
    _canAskInThisSession = false;
}

void AskForRateManager::DontAskAgainInThisSession() {
    _canAskInThisSession = false;
}

int AskForRateManager::GetDaysSinceAskedTime() const {
    const auto asked = ParseDateValue(_prefsManager.GetRateAskedTime());
    if (!asked) {
        return NEVER_ASKED_DAYS;
    }
    const int64_t ticks = TicksOf(_clock()) - TicksOf(*asked);
    // A clock set back before the answer gives zero or a negative count, which refuses the prompt.
    return static_cast<int>(ticks / TICKS_PER_DAY);  // whole days, truncated
}

int64_t AskForRateManager::ToDateValue(std::chrono::system_clock::time_point time) {
    return TicksOf(time) | UTC_KIND_BIT;
}

std::optional<std::chrono::system_clock::time_point> AskForRateManager::ParseDateValue(
    std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12x" would read as 12 without
    // the `rest` test.
    if (text.empty() || error != std::errc() || rest != end) {
        return std::nullopt;
    }
    const int64_t sinceEpoch = (value & TICKS_MASK) - TICKS_AT_UNIX_EPOCH;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(sinceEpoch)));
}

}  // namespace kolbrisk::shell
