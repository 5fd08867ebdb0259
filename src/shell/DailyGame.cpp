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
// Kept under its old name: the score written there before the first game became the result was
// the last game's, which for most players was their only one of the day.
constexpr const char* RESULT_KEY = "daily_last";
constexpr const char* PLACE_KEY = "daily_place";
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
    _resultScore = prefs.GetInt(RESULT_KEY);
    _resultPlace = prefs.GetString(PLACE_KEY);
    _bestScore = prefs.GetInt(BEST_KEY);
}

void DailyGame::Save() {
    engine::Prefs& prefs = world().prefs();
    prefs.SetString(DAY_KEY, _day);
    prefs.SetInt(SEED_KEY, _seed);
    prefs.SetInt(PLAYED_KEY, _played ? 1 : 0);
    prefs.SetInt(RESULT_KEY, _resultScore);
    prefs.SetString(PLACE_KEY, _resultPlace);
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

engine::Routine DailyGame::Fetch(std::string day) {
    _state = State::Fetching;
    engine::HttpRequestHandle request =
        world().http->Get(_scoreUrl + PATH + day, FETCH_TIMEOUT_SECONDS);
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    const std::optional<int32_t> seed =
        request->Succeeded() ? SeedFromAnswer(request->Text(), day) : std::nullopt;
    if (!seed) {
        _state = State::NeedsConnection;
        co_return;
    }
    // A new day starts a new record; the old day's games stay in the service's table.
    _day = day;
    _seed = *seed;
    _played = false;
    _resultScore = 0;
    _resultPlace.clear();
    _bestScore = 0;
    Save();
    _state = State::Ready;
}

bool DailyGame::IsPractice(int32_t seed) const {
    return _played && _state == State::Ready && seed == _seed && DayOf(_clock()) == _day;
}

void DailyGame::GameFinished(int32_t seed, int score) {
    // A game begun before midnight on the old day's seed is that day's, not today's.
    if (_state != State::Ready || seed != _seed || DayOf(_clock()) != _day) {
        return;
    }
    if (!_played) {
        _played = true;
        _resultScore = score;
        _resultPlace.clear();
    }
    _bestScore = std::max(_bestScore, score);
    Save();
}

void DailyGame::ResultPlaced(int32_t seed, std::string place) {
    if (!_played || seed != _seed || place.empty()) {
        return;
    }
    _resultPlace = std::move(place);
    Save();
}

std::string DailyGame::DayCaption(const std::string& day) {
    static constexpr const char* MONTHS[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (day.size() != 8 ||
        !std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return day;
    }
    const int month = std::stoi(day.substr(4, 2));
    const int date = std::stoi(day.substr(6, 2));
    if (month < 1 || month > 12 || date < 1 || date > 31) {
        return day;
    }
    return std::to_string(date) + " " + MONTHS[month - 1];
}

}  // namespace kolbrisk::shell
