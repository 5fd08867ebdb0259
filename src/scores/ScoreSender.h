// The score submission client of the game scene: at game over it sends the finished game to the
// score service and tries again every 5 seconds until the service answers with the player's
// global rank. The game-over panel reads `state`, `retryTimeout` and `globalRank` every frame.
// Every attempt's body is also kept in the data folder until it is answered, so a game that is
// left (a new game, a closed page) before its answer is not lost: those go out later, oldest
// first and before the current game's, whenever the service answers again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/TurnData.h"
#include "engine/Component.h"
#include "engine/Http.h"
#include "protocol/Endpoints.h"
#include "protocol/GlobalRank.h"
#include "protocol/ScoreSubmission.h"
#include "scores/PendingScores.h"
#include "scores/SendState.h"

namespace kolbrisk::scores {

class ScoreSender : public engine::Component {
public:
    static constexpr const char* PATH = protocol::ADD_SCORE_PATH.data();
    static constexpr float RETRY_SECONDS = 5;

    // Scene settings: the score service's base address (an https origin, no trailing "/"), the
    // time-out of one attempt, and where the number of finished games comes from.
    std::string baseUrl;
    double requestTimeoutSeconds = 5;
    std::function<int32_t()> gameNumber;

    std::array<uint8_t, protocol::ScoreSubmission::KEY_SIZE>
        random1{};  // the masking key of this game
    std::array<uint8_t, protocol::ScoreSubmission::TAG_SIZE> random2{};  // the integrity tag
    SendState state = SendState::Idle;
    // The answer to the last successful submission; kept across games until the next one.
    std::shared_ptr<const protocol::GlobalRank> globalRank;
    float retryTimeout = 0;  // seconds until the next attempt while `state` is Error

    void Awake() override;
    void Update() override;

    // A new or loaded game: fresh key and tag; a submission not yet answered is left to the
    // unsent ones.
    void StartGame();
    // Every turn starts with a fresh tag; the one a finished game carries is worked out from its
    // core when it is sent.
    void StartNewTurn();
    // Game over: the finished game as its core has it, with the integrity tag of its check
    // values, sent as SendScore sends it.
    void SendGame(const core::GameCore& game);
    // Game over: queues the game in the data folder at once and sends it from the next frame on.
    void SendScore(int32_t seed, int32_t score, int32_t maxNumber,
                   std::span<const core::TurnData> turnsData);

private:
    engine::Routine Send();
    // The unsent games other than the current one, oldest first, until one goes unanswered.
    engine::Routine SendPending();
    protocol::ScoreSubmission Submission() const;
    engine::HttpRequestHandle Put(const std::vector<uint8_t>& body);
    // How many unsent games are older than the current one.
    size_t OlderPending() const;

    engine::Http* _http = nullptr;
    int32_t _seed = 0;
    int32_t _score = 0;
    int32_t _maxNumber = 0;
    std::vector<core::TurnData> _turnsData;
    // Counts abandoned submissions, so an answer that arrives for one of them changes nothing.
    uint64_t _submission = 0;
    std::optional<PendingScores> _pending;
    // The newest unsent body is the current game's last attempt, rebuilt on every attempt.
    bool _currentPending = false;
    bool _sendingPending = false;  // one routine at a time sends the unsent ones
    float _pendingTimeout = 0;     // seconds until the unsent ones are tried again
};

}  // namespace kolbrisk::scores
