// The main menu's daily game entry: the caption under the Daily button says whether today's game
// was played, its score and the best of the day, or that the daily game needs a connection.
#pragma once

#include <string>
#include <tuple>

#include "engine/Component.h"
#include "engine/Node.h"
#include "shell/DailyGame.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::shell {

class DailyEntry : public engine::Component {
public:
    engine::Ref<engine::Text> caption;

    // Asks again for today's seed when the day has turned or the last attempt failed.
    void Start() override;
    // Follows the daily service's state; the text is rebuilt only when that changes.
    void Update() override;

    static std::string Caption(DailyGame::State state, bool played, int lastScore, int bestScore);

private:
    std::tuple<int, bool, int, int> _shown{-1, false, 0, 0};
};

}  // namespace kolbrisk::shell
