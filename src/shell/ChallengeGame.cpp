#include "shell/ChallengeGame.h"

#include "core/Random.h"
#include "engine/Http.h"
#include "engine/JsonReader.h"
#include "engine/Service.h"
#include "engine/World.h"
#include "protocol/ShareId.h"

namespace kolbrisk::shell {

ChallengeGame::ChallengeGame(std::string siteUrl, std::string shareId)
    : _siteUrl(std::move(siteUrl)), _shareId(std::move(shareId)) {}

ChallengeGame* ChallengeGame::Find() {
    return engine::FindService<ChallengeGame>(NODE_NAME);
}

bool ChallengeGame::IsShareId(std::string_view text) {
    return protocol::IsShareId(text);
}

std::optional<std::pair<int32_t, int>> ChallengeGame::FromAnswer(std::string_view body) {
    // The moves come along; they nest two deep inside the answer.
    const std::optional<nlohmann::json> answer = engine::ParseJson(body, 4);
    if (!answer || !answer->is_object()) {
        return std::nullopt;
    }
    for (const char* key : {"seed", "score"}) {
        // Checks the JSON type before reading: 12.5 or a quoted "12" is refused, not converted.
        const auto field = answer->find(key);
        if (field == answer->end() || !field->is_number_integer()) {
            return std::nullopt;
        }
    }
    int32_t seed = 0;
    int32_t score = 0;
    // A seed the generator counts as dead cannot start a game, so the whole answer is dropped.
    if (!engine::ReadField(*answer, "seed", seed) || !engine::ReadField(*answer, "score", score) ||
        core::Random::IsDeadSeed(seed) || score < 0) {
        return std::nullopt;
    }
    return std::make_pair(seed, static_cast<int>(score));
}

void ChallengeGame::Awake() {
    if (_shareId.empty()) {
        return;
    }
    // Only a share id of the site's own form goes into the address.
    if (!protocol::IsShareId(_shareId) || _siteUrl.empty() || !world().http) {
        _state = State::Failed;
        return;
    }
    StartRoutine(Fetch());
}

engine::Routine ChallengeGame::Fetch() {
    _state = State::Fetching;
    engine::HttpRequestHandle request =
        world().http->Get(_siteUrl + "/s/" + _shareId + "/game", FETCH_TIMEOUT_SECONDS);
    // The lambda holds its own copy of the handle for the frames of waiting.
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    // A failed request and an unusable answer end alike, in Failed with no game.
    _game = request->Succeeded() ? FromAnswer(request->Text()) : std::nullopt;
    _state = _game ? State::Ready : State::Failed;
}

std::optional<std::pair<int32_t, int>> ChallengeGame::Take() {
    // The state stays Ready after the first call, so `_taken` is what refuses the second.
    if (_state != State::Ready || _taken) {
        return std::nullopt;
    }
    _taken = true;
    return _game;
}

}  // namespace kolbrisk::shell
