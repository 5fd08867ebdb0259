// The statistics panel's comparison for one period: what share and how many of the period's
// scores lie below and above the player's.
#pragma once

#include "engine/Component.h"
#include "protocol/GlobalRank.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::scores {

class ComparePanel : public engine::Component {
public:
    // Scene links.
    engine::Text* higherPercent = nullptr;
    engine::Text* higherCount = nullptr;
    engine::Text* lowerPercent = nullptr;
    engine::Text* lowerCount = nullptr;

    // Percentages with one decimal, dropped when it is 0 ("87 %", "87.5 %"); counts in groups
    // of three digits ("1 234").
    void ShowComparison(const protocol::GlobalRankComparison& comparison);
};

}  // namespace kolbrisk::scores
