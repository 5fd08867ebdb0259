/*
 * Keeps one day's seed and record in members that mirror the preferences. Awake restores them,
 * then Refresh compares the kept day with the clock: a match is Ready at once, otherwise the Fetch
 * routine asks the service and replaces the whole record only after a valid answer. The state
 * steers the rest: Refresh leaves a running request alone, and GameFinished counts a game only
 * when Ready.
 */
#include "shell/DailyGame.h"

#include <algorithm>
#include <ctime>

#include "core/Random.h"
#include "engine/Http.h"
#include "engine/JsonReader.h"
#include "engine/Prefs.h"
#include "engine/Service.h"
#include "engine/World.h"

namespace kolbrisk::shell {

namespace {

constexpr const char* DAY_KEY = "daily_day";
constexpr const char* SEED_KEY = "daily_seed";
constexpr const char* PLAYED_KEY = "daily_played";
constexpr const char* LAST_KEY = "daily_last";
constexpr const char* BEST_KEY = "daily_best";

}  // namespace

DailyGame::DailyGame(std::string scoreUrl, engine::UtcClock clock)
    : _scoreUrl(std::move(scoreUrl)), _clock(std::move(clock)) {}

DailyGame& DailyGame::Get() {
    return engine::GetService<DailyGame>(NODE_NAME);
}

DailyGame* DailyGame::Find() {
    return engine::FindService<DailyGame>(NODE_NAME);
}

std::string DailyGame::DayOf(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Eight digits and the terminator fit; gmtime_r fills the local tm, so no static buffer is
    // shared.
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &utc);
    return text;
}

std::optional<int32_t> DailyGame::SeedFromAnswer(std::string_view body, const std::string& day) {
    const std::optional<nlohmann::json> answer = engine::ParseJson(body, 4);
    if (!answer || !answer->is_object()) {
        return std::nullopt;
    }
    std::string answeredDay;
    int32_t seed = 0;
    const auto seedField = answer->find("seed");
    // The JSON type is checked before the value is read, so 12.0 or "12" is refused whatever
    // conversions ReadField allows. An answer for another day is refused too, even with a usable
    // seed.
    if (!engine::ReadField(*answer, "day", answeredDay) || answeredDay != day ||
        seedField == answer->end() || !seedField->is_number_integer() ||
        !engine::ReadField(*answer, "seed", seed) || core::Random::IsDeadSeed(seed)) {
        return std::nullopt;
    }
    return seed;
}

void DailyGame::Awake() {
    Load();
    Refresh();
}

void DailyGame::Load() {
    const engine::Prefs& prefs = world().prefs();
    _day = prefs.GetString(DAY_KEY);
    _seed = prefs.GetInt(SEED_KEY);
    _played = prefs.GetInt(PLAYED_KEY) != 0;
    _lastScore = prefs.GetInt(LAST_KEY);
    _bestScore = prefs.GetInt(BEST_KEY);
}

void DailyGame::Save() {
    engine::Prefs& prefs = world().prefs();
    prefs.SetString(DAY_KEY, _day);
    prefs.SetInt(SEED_KEY, _seed);
    prefs.SetInt(PLAYED_KEY, _played ? 1 : 0);
    prefs.SetInt(LAST_KEY, _lastScore);
    prefs.SetInt(BEST_KEY, _bestScore);
    prefs.Save();
}

void DailyGame::Refresh() {
    // A second request would let two routines write the same record.
    if (_state == State::Fetching) {
        return;
    }
    const std::string today = DayOf(_clock());
    if (today == _day) {
        _state = State::Ready;
        return;
    }
    // This stays the state when there is no address or no HTTP; otherwise Fetch overwrites it with
    // Fetching.
    _state = State::NeedsConnection;
    if (!_scoreUrl.empty() && world().http) {
        StartRoutine(Fetch(today));
    }
}

// The day is taken by value because the routine outlives Refresh, whose local string is gone once
// the request is waited for.
engine::Routine DailyGame::Fetch(std::string day) {
    _state = State::Fetching;
    engine::HttpRequestHandle request =
        world().http->Get(_scoreUrl + PATH + day, FETCH_TIMEOUT_SECONDS);
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    const std::optional<int32_t> seed =
        request->Succeeded() ? SeedFromAnswer(request->Text(), day) : std::nullopt;
    // The kept day and record stay untouched on failure, so the next Refresh sees the mismatch
    // again and asks anew.
    if (!seed) {
        _state = State::NeedsConnection;
        co_return;
    }
    // A new day starts a new record; the old day's games stay in the service's table.
    _day = day;
    _seed = *seed;
    _played = false;
    _lastScore = 0;
    _bestScore = 0;
    Save();
    _state = State::Ready;
}

void DailyGame::GameFinished(int32_t seed, int score) {
    // A game begun before midnight on the old day's seed is that day's, not today's.
    if (_state != State::Ready || seed != _seed || DayOf(_clock()) != _day) {
        return;
    }
    _played = true;
    _lastScore = score;
    // Scores 300 then 200 leave a last score of 200 and a best of 300.
    _bestScore = std::max(_bestScore, score);
    Save();
}

}  // namespace kolbrisk::shell
