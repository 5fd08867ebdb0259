// The usage-statistics client, an app-wide service on the root node "StatsSender": one session
// per run (and a new one after ten idle minutes), named events with their parameters, and a
// heartbeat while the player touches the board. Fire-and-forget: nothing waits for it, it never
// retries, and the first unexpected answer switches it off until the app starts again.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Http.h"
#include "engine/Routine.h"
#include "engine/UtcClock.h"
#include "stats/StatsData.h"
#include "stats/StatsEvent.h"

namespace kolbrisk::stats {

class StatsSender : public engine::Component {
public:
    static constexpr const char* NODE_NAME = "StatsSender";
    // The name the statistics service knows this game by.
    static constexpr const char* APPLICATION_NAME = "vuraravuvadadaz";
    // An event or a touch this long after the last request opens a new session.
    static constexpr std::chrono::seconds SESSION_EXPIRY{600};
    // A touch this long after the last request sends a heartbeat.
    static constexpr std::chrono::seconds HEARTBEAT_INTERVAL{60};
    // The "init" answer: a session key of 6 characters, then a day stamp of 8.
    static constexpr size_t KEY_LENGTH = 6;
    static constexpr size_t INIT_ANSWER_LENGTH = 14;

    // `clock` gives the UTC time that idle expiry and the heartbeat are measured on.
    explicit StatsSender(engine::UtcClock clock = engine::SystemUtcNow);

    static StatsSender& Get();
    // The service, or null in programs that run without statistics (headless tools).
    static StatsSender* Find();

    void Update() override;

    // `url` is the service's base address without a trailing "/"; `game` the application name.
    void Init(std::string url, std::string game);
    void Event(std::string name);
    // Queues an event; never blocks and never fails. An event after a long idle time is sent in
    // a new session.
    void Event(std::string name, StatsParams parameters);
    // The player put a finger on the board.
    void Playing();

    std::string GetUrl(std::string_view action) const;
    std::string GetUrl(std::string_view action, const engine::FormFields& parameters) const;
    // The answer body as text, or none when the request failed or its status is an error.
    static std::optional<std::string> GetData(const engine::HttpRequest& request);

    struct InitAnswer {
        std::string key;
        std::string todayDate;
    };
    // The "init" answer split into its session key and day stamp, counted in UTF-8 characters;
    // none unless it is well-formed UTF-8 exactly INIT_ANSWER_LENGTH characters long.
    static std::optional<InitAnswer> ParseInitAnswer(std::string_view answer);

    bool IsStarted() const { return _started; }
    bool IsDisabled() const { return _disabled; }
    // Nothing queued and nothing on its way, or switched off: a program may end now without
    // losing an event.
    bool IsIdle() const {
        return _disabled || (!_shouldStart && !_starting && _events.empty() && !_sendingEvents);
    }
    const std::string& SessionKey() const { return _key; }
    // Events not yet handed to a batch, oldest first.
    const std::vector<StatsEvent>& QueuedEvents() const { return _events; }

private:
    engine::Routine InitAndStart();
    engine::Routine SessionStart();
    engine::Routine SendEvents(std::vector<StatsEvent> batch);
    engine::Routine SendEvent(StatsEvent event);
    engine::Routine SendPlaying();
    // Issues one GET and waits for it; `answer` receives GetData of the result.
    engine::Routine Request(std::string url, std::optional<std::string>* answer);
    // Stamps the time of a request about to be issued.
    void Communicating() { _lastCommunicationTime = _clock(); }
    bool IdleLongerThan(std::chrono::seconds span) const;
    void ExpireSessionWhenIdle();

    engine::UtcClock _clock;
    std::string _url;
    std::string _game;
    std::string _key;
    bool _shouldStart = false;
    bool _starting = false;
    bool _started = false;
    bool _disabled = false;
    std::string _todayDate;
    std::optional<StatsData> _statsData;
    std::vector<StatsEvent> _events;
    bool _sendingEvents = false;
    bool _sendPlaying = false;
    std::chrono::system_clock::time_point _lastCommunicationTime;
};

}  // namespace kolbrisk::stats
