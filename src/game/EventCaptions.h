// What the board's captions say, and when: every advance (which number left and what the next
// one needs), and the combo-point row and the barrier the first few times a player meets them,
// counted across runs so a seasoned player is not told again.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace kolbrisk::game {

class BoardCaption;

class EventCaptions : public engine::Component {
public:
    // Times the row and the barrier are explained before the game trusts the player knows them.
    static constexpr int EXPLAIN_TIMES = 3;
    // The preferences that count them (listed with every key in shell::PrefsManager).
    static constexpr std::string_view SEEN_COMBO_POINTS = "seen.combo_points";
    static constexpr std::string_view SEEN_BARRIER = "seen.barrier";

    BoardCaption* caption = nullptr;  // scene link
    // While it holds, nothing is said: the tutorial's panel explains the board then, over the
    // rows the caption would take.
    std::function<bool()> quiet;

    void Advanced(int removedNumber, int nextAdvanceAt);
    void PointFilling();
    void BarrierRaised();

private:
    // Says `line` unless it has been said EXPLAIN_TIMES times; once per visit to the screen.
    void Explain(std::string_view key, bool& explainedThisGame, const char* line);

    bool _pointsExplained = false;
    bool _barrierExplained = false;
};

}  // namespace kolbrisk::game
