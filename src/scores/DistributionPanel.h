// A grid of a distribution's buckets on the statistics panel, filled row by row in the
// service's order; the panel grows with its rows so the next panel can sit right below it.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "protocol/GlobalRank.h"

namespace kolbrisk::engine {
class Node;
}

namespace kolbrisk::scores {

class DistributionValue;

// On a node with a RectTransform whose height is the grid's.
class DistributionPanel : public engine::Component {
public:
    // Scene values. The template makes one entry under the node it is given; the entry's
    // rectangle has its height, and its pivot on its top edge.
    std::function<DistributionValue&(engine::Node& parent)> distributionValuePrefab;
    engine::Node* valuesRoot = nullptr;
    float columns = 3;  // entries per row
    float rowGap = 0;
    float baseHeight = 0;  // the panel's height without rows

    // Replaces the entries with one per value, each with a bar of its share against the largest,
    // and marks the entry whose label holds `ownValue` (the player's score or highest number).
    void ShowDistribution(const protocol::GlobalRankDistribution& values, std::optional<int> ownValue = {});

    // Whether a bucket's label holds `value`: "100 – 199" (or "-"), "5 000+", or one number;
    // the digits of each side may be grouped by spaces. A label of another form holds nothing.
    static bool Holds(std::string_view label, int value);
    // A share as the service writes it ("21.4"); 0 for anything else.
    static float ShareOf(std::string_view percent);
};

}  // namespace kolbrisk::scores
