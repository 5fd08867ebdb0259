// The submission state machine: Prepared starts an attempt on the next frame, a failure waits
// 5 seconds of play time in Error, a 200 with a readable global rank ends it in Finished. Games
// left unanswered wait in PendingScores and are sent before the current one, or every 5 seconds
// when there is none, each until the service answers it (it stores a resent game only once).
#include "scores/ScoreSender.h"

#include <algorithm>

#include "engine/World.h"
#include "protocol/GlobalRankSerializer.h"
#include "protocol/IntegrityTag.h"
#include "protocol/ScoresClientUtils.h"

namespace kolbrisk::scores {

namespace {
template <size_t N>
std::array<uint8_t, N> RandomArray() {
    std::vector<uint8_t> bytes = protocol::ScoresClientUtils::GetRandomBytes(N);
    std::array<uint8_t, N> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

// The global rank of a finished request; none for a failure, another status or a 200 that is no
// rank (which leaves the panel nothing to show: retried).
std::optional<protocol::GlobalRank> RankOf(const engine::HttpRequestHandle& request) {
    if (request && request->Failure() == engine::HttpFailure::None && request->Status() == 200) {
        return protocol::GlobalRankSerializer::Deserialize(request->Text());
    }
    return std::nullopt;
}

// Clears the flag when the routine that set it ends, also when its owner is destroyed.
struct Sending {
    bool& flag;
    explicit Sending(bool& f) : flag(f) { flag = true; }
    ~Sending() { flag = false; }
    Sending(const Sending&) = delete;
    Sending& operator=(const Sending&) = delete;
};
}  // namespace

void ScoreSender::Awake() {
    _http = world().http;
    _pending.emplace(world().storage());
}

void ScoreSender::StartGame() {
    if (state == SendState::Prepared || state == SendState::Sending || state == SendState::Error) {
        // Never attempted yet: its body as it would have gone.
        if (!_currentPending) {
            _pending->Add(Submission().BuildBody());
        }
    }
    _currentPending = false;
    random1 = RandomArray<protocol::ScoreSubmission::KEY_SIZE>();
    random2 = RandomArray<protocol::ScoreSubmission::TAG_SIZE>();
    state = SendState::Idle;
    ++_submission;
}

void ScoreSender::StartNewTurn() {
    random2 = RandomArray<protocol::ScoreSubmission::TAG_SIZE>();
}

void ScoreSender::SendGame(const core::GameCore& game) {
    random2 = protocol::ComputeIntegrityTag(random1, game.CheckScore(), game.CheckMax());
    SendScore(game.Seed(), game.Score(), game.MaxNumber(), game.Turns());
}

void ScoreSender::SendScore(int32_t seed, int32_t score, int32_t maxNumber,
                            std::span<const core::TurnData> turnsData) {
    _seed = seed;
    _score = score;
    _maxNumber = maxNumber;
    _turnsData.assign(turnsData.begin(), turnsData.end());
    retryTimeout = 0;
    state = SendState::Prepared;
    ++_submission;
    // Kept before anything else happens to the game, so a kill from here on cannot lose it.
    _pending->Add(Submission().BuildBody());
    _currentPending = true;
}

void ScoreSender::Update() {
    if (state == SendState::Prepared) {
        StartRoutine(Send());
    } else if (state == SendState::Error) {
        retryTimeout = std::max(0.0f, retryTimeout - static_cast<float>(world().time().deltaTime));
        if (retryTimeout == 0) {
            StartRoutine(Send());
        }
    } else if (state != SendState::Sending && !_sendingPending && _pending->Size() > 0) {
        _pendingTimeout =
            std::max(0.0f, _pendingTimeout - static_cast<float>(world().time().deltaTime));
        if (_pendingTimeout == 0) {
            StartRoutine(SendPending());
        }
    }
}

protocol::ScoreSubmission ScoreSender::Submission() const {
    protocol::ScoreSubmission submission;
    submission.random1 = random1;
    submission.random2 = random2;
    submission.gameNumber = gameNumber ? gameNumber() : 0;
    submission.score = _score;
    submission.maxNumber = _maxNumber;
    submission.seed = _seed;
    submission.turns = _turnsData;
    return submission;
}

engine::HttpRequestHandle ScoreSender::Put(const std::vector<uint8_t>& body) {
    return _http ? _http->Put(baseUrl + PATH, body, requestTimeoutSeconds) : nullptr;
}

size_t ScoreSender::OlderPending() const {
    return _pending->Size() - (_currentPending ? 1 : 0);
}

engine::Routine ScoreSender::Send() {
    state = SendState::Sending;
    const uint64_t submission = _submission;
    // Named, not temporaries: g++ 12 destroys a temporary awaiter in co_await twice, which frees
    // the captured handle twice.
    engine::WaitUntil otherSenderDone{[this] { return !_sendingPending; }};
    co_await otherSenderDone;
    if (submission != _submission) {
        co_return;
    }
    // Built anew for every attempt: the tag and the game count are read as they are now. Kept
    // before anything goes out, so a page closed from here on still has it.
    std::vector<uint8_t> body = Submission().BuildBody();
    _currentPending ? _pending->ReplaceNewest(body) : _pending->Add(body);
    _currentPending = true;
    if (OlderPending() > 0) {
        engine::Routine older = SendPending();
        co_await std::move(older);
    }
    if (submission != _submission) {
        co_return;
    }
    if (OlderPending() > 0) {
        state = SendState::Error;
        retryTimeout = RETRY_SECONDS;
        co_return;
    }
    const Sending sending(_sendingPending);
    const engine::HttpRequestHandle request = Put(body);
    if (request) {
        engine::WaitUntil answered{[request] { return request->IsDone(); }};
        co_await answered;
    }
    std::optional<protocol::GlobalRank> rank = RankOf(request);
    if (submission != _submission) {
        // Left while under way: an answered body needs no second sending.
        if (rank) {
            _pending->Remove(body);
        }
        co_return;
    }
    if (!rank) {
        state = SendState::Error;
        retryTimeout = RETRY_SECONDS;
        co_return;
    }
    _pending->RemoveNewest();
    _currentPending = false;
    state = SendState::Finished;
    globalRank = std::make_shared<const protocol::GlobalRank>(std::move(*rank));
}

engine::Routine ScoreSender::SendPending() {
    const Sending sending(_sendingPending);
    while (OlderPending() > 0) {
        const std::vector<uint8_t> older = _pending->Oldest();
        const engine::HttpRequestHandle request = Put(older);
        if (request) {
            engine::WaitUntil answered{[request] { return request->IsDone(); }};
            co_await answered;
        }
        if (!RankOf(request)) {
            _pendingTimeout = RETRY_SECONDS;
            co_return;
        }
        _pending->RemoveOldest();
    }
}

}  // namespace kolbrisk::scores
