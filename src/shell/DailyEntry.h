// The main menu's daily game entry: the caption under the Daily button says whether today's game
// is still to be played or in progress (with its score), the day's result with its place and the
// best of the day, or that the daily game needs a connection.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "shell/DailyGame.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::shell {

class DailyEntry : public engine::Component {
public:
    // What the caption is made of.
    struct Day {
        DailyGame::State state = DailyGame::State::NeedsConnection;
        bool played = false;
        int result = 0;
        std::string place;  // the result's place, empty while unknown
        int best = 0;
        std::optional<int> inProgress;  // the score of today's game waiting in its save

        friend bool operator==(const Day&, const Day&) = default;
    };

    engine::Ref<engine::Text> caption;
    // The score of a daily game on `seed` waiting in its save; none when none waits. The save
    // belongs to the game above the menu, so the scene hands over how to read it.
    std::function<std::optional<int>(int32_t seed)> savedScore;

    // Asks again for today's seed when the day has turned or the last attempt failed.
    void Start() override;
    // Follows the daily service's state; the text is rebuilt only when that changes.
    void Update() override;

    static std::string Caption(const Day& day);

private:
    std::optional<Day> _shown;
    // The day's seed and whether it was played, when the save was last read: the save changes
    // only in the game, so the menu reads it again only when these do.
    std::optional<std::pair<int32_t, bool>> _readFor;
    std::optional<int> _saved;
};

}  // namespace kolbrisk::shell
