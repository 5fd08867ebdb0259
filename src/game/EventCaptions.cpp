#include "game/EventCaptions.h"

#include <string>

#include "engine/Prefs.h"
#include "engine/World.h"
#include "game/BoardCaption.h"

namespace kolbrisk::game {

void EventCaptions::Advanced(int removedNumber, int nextAdvanceAt) {
    if (caption && !(quiet && quiet())) {
        caption->Show("Every " + std::to_string(removedNumber) +
                      " left the board.\nNext advance at " + std::to_string(nextAdvanceAt) + ".");
    }
}

void EventCaptions::PointFilling() {
    Explain(SEEN_COMBO_POINTS, _pointsExplained,
            "Combo points: fill the row below\nthe board to raise a barrier.");
}

void EventCaptions::BarrierRaised() {
    // The barrier's line says more than the row's, which it follows at once.
    Explain(SEEN_BARRIER, _barrierExplained, "Barrier up: the next drop\nof tiles bounces off it.");
}

void EventCaptions::Explain(std::string_view key, bool& explainedThisGame, const char* line) {
    if (!caption || explainedThisGame || (quiet && quiet())) {
        return;
    }
    engine::Prefs& prefs = world().prefs();
    const int seen = prefs.GetInt(key, 0);
    if (seen >= EXPLAIN_TIMES) {
        return;
    }
    explainedThisGame = true;
    prefs.SetInt(key, seen + 1);
    prefs.Save();
    caption->Show(line);
}

}  // namespace kolbrisk::game
