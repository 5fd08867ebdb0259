// The submission state machine: Prepared starts an attempt on the next frame, a failure waits
// 5 seconds of play time in Error, a 200 with a readable global rank ends it in Finished.
#include "scores/ScoreSender.h"

#include <algorithm>

#include "engine/Http.h"
#include "engine/World.h"
#include "scores/GlobalRankSerializer.h"
#include "scores/ScoresClientUtils.h"

namespace kolbrisk::scores {

namespace {
template <size_t N>
std::array<uint8_t, N> RandomArray() {
    std::vector<uint8_t> bytes = ScoresClientUtils::GetRandomBytes(N);
    std::array<uint8_t, N> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}
}  // namespace

void ScoreSender::Awake() {
    _http = world().http;
}

void ScoreSender::StartGame() {
    random1 = RandomArray<ScoreSubmission::KEY_SIZE>();
    random2 = RandomArray<ScoreSubmission::TAG_SIZE>();
    state = SendState::Idle;
    ++_submission;
}

void ScoreSender::StartNewTurn() {
    random2 = RandomArray<ScoreSubmission::TAG_SIZE>();
}

void ScoreSender::SendScore(int32_t seed, int32_t score, int32_t maxNumber,
                            std::span<const game::TurnData> turnsData) {
    _seed = seed;
    _score = score;
    _maxNumber = maxNumber;
    _turnsData.assign(turnsData.begin(), turnsData.end());
    retryTimeout = 0;
    state = SendState::Prepared;
    ++_submission;
}

void ScoreSender::Update() {
    if (state == SendState::Prepared) {
        StartRoutine(Send());
    } else if (state == SendState::Error) {
        retryTimeout = std::max(0.0f, retryTimeout - static_cast<float>(world().time().deltaTime));
        if (retryTimeout == 0) {
            StartRoutine(Send());
        }
    }
}

ScoreSubmission ScoreSender::Submission() const {
    ScoreSubmission submission;
    submission.random1 = random1;
    submission.random2 = random2;
    submission.gameNumber = gameNumber ? gameNumber() : 0;
    submission.score = _score;
    submission.maxNumber = _maxNumber;
    submission.seed = _seed;
    submission.turns = _turnsData;
    return submission;
}

engine::Routine ScoreSender::Send() {
    state = SendState::Sending;
    const uint64_t submission = _submission;
    // Built anew for every attempt: the tag and the game count are read as they are now.
    std::vector<uint8_t> body = Submission().BuildBody();
    engine::HttpRequestHandle request;
    if (_http != nullptr) {
        request = _http->Put(baseUrl + PATH, body, requestTimeoutSeconds);
        // Named, not a temporary: g++ 12 destroys a temporary awaiter in co_await twice, which
        // frees the captured handle twice.
        engine::WaitUntil answered{[request] { return request->IsDone(); }};
        co_await answered;
    }
    if (submission != _submission) {
        co_return;  // the game was abandoned while this attempt was under way
    }

    std::optional<GlobalRank> rank;
    if (request && request->Failure() == engine::HttpFailure::None && request->Status() == 200) {
        // A 200 that is not a global rank leaves the panel nothing to show: retry it.
        rank = GlobalRankSerializer::Deserialize(request->Text());
    }
    if (!rank) {
        state = SendState::Error;
        retryTimeout = RETRY_SECONDS;
        co_return;
    }
    state = SendState::Finished;
    globalRank = std::make_shared<const GlobalRank>(std::move(*rank));
}

}  // namespace kolbrisk::scores
