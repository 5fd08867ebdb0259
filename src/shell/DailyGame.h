// The daily game on the player's side, an app-wide service on the root node "DailyGame": today's
// seed (UTC), fetched once from the score service and kept in the preferences so the day's game
// plays offline, and the player's record of the day: the result (the first game finished on the
// day's board, and its place among the day's games once the service has said it) and the best of
// every game of the day. Games after the result are practice and never change it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/UtcClock.h"

namespace kolbrisk::shell {

class DailyGame : public engine::Component {
public:
    static constexpr const char* NODE_NAME = "DailyGame";
    static constexpr const char* PATH = "/daily/";
    static constexpr double FETCH_TIMEOUT_SECONDS = 5;

    enum class State {
        Fetching,         // asking for today's seed
        Ready,            // today's seed is known: the game can be played, offline too
        NeedsConnection,  // today's seed is not known and the service could not be asked
    };

    // `scoreUrl` is the score service's base address, without a trailing "/"; empty asks nothing.
    explicit DailyGame(std::string scoreUrl = {}, engine::UtcClock clock = engine::SystemUtcNow);
    static DailyGame& Get();
    // None when the scene has no such service.
    static DailyGame* Find();

    // Loads the kept day, and asks for today's seed unless it is the kept one.
    void Awake() override;
    // Asks again when the UTC day has turned or the last attempt failed; nothing while asking.
    void Refresh();

    State GetState() const { return _state; }
    // Today's "YYYYMMDD" (UTC) and its seed, once Ready.
    const std::string& Day() const { return _day; }
    int32_t Seed() const { return _seed; }
    // Whether a daily game of today has been played to its end: then the day has its result.
    bool Played() const { return _played; }
    // The score of the first game of today played to its end.
    int ResultScore() const { return _resultScore; }
    // The result's place among the day's games ("12th of 340"), once the service has answered
    // for it; empty before.
    const std::string& ResultPlace() const { return _resultPlace; }
    // The best score of every game of today, practice included.
    int BestScore() const { return _bestScore; }
    // Whether a game begun now on `seed` is practice: today's board, with the day's result in.
    bool IsPractice(int32_t seed) const;

    // Counts a finished game on `seed` for today when it is today's seed: the first is the day's
    // result, the later ones raise only the best. A game of an earlier day counts for the
    // service's table only.
    void GameFinished(int32_t seed, int score);
    // Keeps the result's place as the service answered it for the result's game, on `seed`; a
    // seed that is not today's changes nothing.
    void ResultPlaced(int32_t seed, std::string place);

    // "5 JAN" for "20270105"; the text itself when it is no such day.
    static std::string DayCaption(const std::string& day);

    // The UTC "YYYYMMDD" of `time`.
    static std::string DayOf(std::chrono::system_clock::time_point time);
    // The seed in the service's answer for `day`: none unless it is that day's, a 32-bit integer
    // and a seed from which a game starts.
    static std::optional<int32_t> SeedFromAnswer(std::string_view body, const std::string& day);

private:
    engine::Routine Fetch(std::string day);
    void Load();
    void Save();

    std::string _scoreUrl;
    engine::UtcClock _clock;
    State _state = State::NeedsConnection;
    std::string _day;
    int32_t _seed = 0;
    bool _played = false;
    int _resultScore = 0;
    std::string _resultPlace;
    int _bestScore = 0;
};

}  // namespace kolbrisk::shell
