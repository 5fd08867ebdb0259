// The client's per-frame step and its request routines. Each routine's first step runs as it is
// started, so the flags it clears there are clear before the per-frame step moves on.
#include "stats/StatsSender.h"

#include <utility>

#include "engine/Service.h"
#include "engine/World.h"

namespace kolbrisk::stats {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no truncated, overlong or
// surrogate sequences, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            i += 1;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if (!IsContinuationByte(text[i + k])) {
                return false;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        constexpr uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < SMALLEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Characters of UTF-8 text: every byte that is not a continuation byte starts one.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        count += IsContinuationByte(c) ? 0 : 1;
    }
    return count;
}

// The byte offset at which character `n` starts (the text's size when it has fewer).
size_t OffsetOfCharacter(std::string_view text, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i]) && seen++ == n) {
            return i;
        }
    }
    return text.size();
}

}  // namespace

StatsSender::StatsSender(engine::UtcClock clock)
    : _clock(std::move(clock)), _lastCommunicationTime(_clock()) {}

StatsSender& StatsSender::Get() {
    return engine::GetService<StatsSender>(NODE_NAME);
}

StatsSender* StatsSender::Find() {
    return engine::FindService<StatsSender>(NODE_NAME);
}

void StatsSender::Init(std::string url, std::string game) {
    _url = std::move(url);
    _game = std::move(game);
    _statsData.emplace(world().prefs());
    _shouldStart = true;
}

void StatsSender::Event(std::string name) {
    Event(std::move(name), {});
}

void StatsSender::Event(std::string name, StatsParams parameters) {
    ExpireSessionWhenIdle();
    _events.push_back({std::move(name), std::move(parameters)});
}

void StatsSender::Playing() {
    ExpireSessionWhenIdle();
    if (IdleLongerThan(HEARTBEAT_INTERVAL)) {
        _sendPlaying = true;
    }
}

bool StatsSender::IdleLongerThan(std::chrono::seconds span) const {
    return _clock() - _lastCommunicationTime > span;
}

void StatsSender::ExpireSessionWhenIdle() {
    if (IdleLongerThan(SESSION_EXPIRY)) {
        _shouldStart = true;
        _started = false;
    }
}

std::string StatsSender::GetUrl(std::string_view action) const {
    std::string url = _url;
    url += '/';
    url += action;
    return url;
}

std::string StatsSender::GetUrl(std::string_view action,
                                const engine::FormFields& parameters) const {
    return GetUrl(action) + "?" + engine::Http::EncodeForm(parameters);
}

std::optional<std::string> StatsSender::GetData(const engine::HttpRequest& request) {
    if (!request.Succeeded()) {
        return std::nullopt;
    }
    return request.Text();
}

std::optional<StatsSender::InitAnswer> StatsSender::ParseInitAnswer(std::string_view answer) {
    // The key goes back in every query and the day stamp into the preferences: text that is not
    // UTF-8 is no answer of the service.
    if (!IsUtf8(answer) || CharacterCount(answer) != INIT_ANSWER_LENGTH) {
        return std::nullopt;
    }
    const size_t split = OffsetOfCharacter(answer, KEY_LENGTH);
    return InitAnswer{std::string(answer.substr(0, split)), std::string(answer.substr(split))};
}

void StatsSender::Update() {
    if (_disabled) {
        return;
    }
    if (_shouldStart && !_starting) {
        _starting = true;
        StartRoutine(InitAndStart());
    }
    if (!_started) {
        return;
    }
    if (!_events.empty() && !_sendingEvents) {
        _sendingEvents = true;
        std::vector<StatsEvent> batch = std::move(_events);
        _events.clear();
        StartRoutine(SendEvents(std::move(batch)));
    }
    if (_sendPlaying) {
        StartRoutine(SendPlaying());
    }
}

engine::Routine StatsSender::Request(std::string url, std::optional<std::string>* answer) {
    *answer = std::nullopt;
    engine::Http* http = world().http;
    if (http == nullptr) {
        co_return;  // a program without network access: every request fails
    }
    engine::HttpRequestHandle request = http->Get(url);
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    *answer = GetData(*request);
}

engine::Routine StatsSender::InitAndStart() {
    _sendPlaying = false;
    std::optional<std::string> answer;
    co_await Request(GetUrl("init"), &answer);
    std::optional<InitAnswer> init;
    if (answer) {
        init = ParseInitAnswer(*answer);
    }
    if (!init) {
        // `_starting` stays set: nothing starts again in this run.
        _disabled = true;
        co_return;
    }
    _key = std::move(init->key);
    _todayDate = std::move(init->todayDate);
    _statsData->Init(_todayDate);
    co_await SessionStart();
}

engine::Routine StatsSender::SessionStart() {
    // Counted before the request, so the counters count attempts.
    _statsData->UpdateSessions(_todayDate);
    const engine::FormFields query = {
        {"sk", _key},
        {"gn", _game},
        {"ft", _statsData->FirstTime()},
        {"sn", std::to_string(_statsData->SessionNumber())},
        {"snd", std::to_string(_statsData->SessionNumberToday())},
    };
    Communicating();
    std::optional<std::string> answer;
    co_await Request(GetUrl("start", query), &answer);
    if (answer == "ok") {
        _started = true;
    } else {
        _disabled = true;
    }
    _shouldStart = false;
    _starting = false;
}

engine::Routine StatsSender::SendEvents(std::vector<StatsEvent> batch) {
    // An event is a sign of life too, so a heartbeat that is due is dropped.
    _sendPlaying = false;
    for (StatsEvent& event : batch) {
        // One at a time: the service sees the events in the order they happened.
        co_await SendEvent(std::move(event));
    }
    _sendingEvents = false;
}

engine::Routine StatsSender::SendEvent(StatsEvent event) {
    engine::FormFields query = {{"sk", _key}, {"n", event.Name}};
    for (size_t i = 0; i < event.Params.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        query.emplace_back("p" + number, event.Params[i].first);
        query.emplace_back("pv" + number, event.Params[i].second);
    }
    Communicating();
    std::optional<std::string> answer;
    co_await Request(GetUrl("event", query), &answer);
    if (answer != "ok") {
        _disabled = true;  // the rest of this batch still goes; later batches do not
    }
}

engine::Routine StatsSender::SendPlaying() {
    _sendPlaying = false;
    const engine::FormFields query = {{"sk", _key}};
    Communicating();
    std::optional<std::string> answer;
    co_await Request(GetUrl("playing", query), &answer);
    if (answer != "ok") {
        _disabled = true;
    }
}

}  // namespace kolbrisk::stats
