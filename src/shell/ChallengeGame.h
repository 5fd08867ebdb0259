// A challenge by link on the player's side, an app-wide service on the root node "ChallengeGame":
// the shared game's seed and score, asked once of the web site for the share id the game was
// started with, handed to the menu once so that it opens the same board and tiles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace kolbrisk::shell {

class ChallengeGame : public engine::Component {
public:
    static constexpr const char* NODE_NAME = "ChallengeGame";
    static constexpr double FETCH_TIMEOUT_SECONDS = 5;

    enum class State {
        None,
        Fetching,
        Ready,
        NeedsConnection,  // the site could not be reached, or could not answer then
        Failed,           // the site has no such game, or no share id of its form was given
    };

    // `siteUrl` is the web site's base address, without a trailing "/"; an empty `shareId` is no
    // challenge.
    ChallengeGame(std::string siteUrl = {}, std::string shareId = {});
    static ChallengeGame* Find();

    void Awake() override;

    State GetState() const { return _state; }
    // The seed and the score to beat, once Ready and only the first time it is asked.
    std::optional<std::pair<int32_t, int>> Take();
    // Whether the challenge could not be opened (an id of no stored game, a site that did not
    // answer, an id of another form); true only the first time it is asked, so it is said once.
    bool TakeFailure();

    // The seed and score of the site's answer: none unless both are 32-bit integers, the seed
    // one from which a game starts and the score not negative.
    static std::optional<std::pair<int32_t, int>> FromAnswer(std::string_view body);
    // Letters and digits only, as the site's share ids are.
    static bool IsShareId(std::string_view text);

private:
    engine::Routine Fetch();

    std::string _siteUrl;
    std::string _shareId;
    State _state = State::None;
    std::optional<std::pair<int32_t, int>> _game;
    bool _taken = false;
};

}  // namespace kolbrisk::shell
