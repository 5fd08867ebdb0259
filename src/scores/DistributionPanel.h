// A grid of a distribution's buckets on the statistics panel, filled row by row in the
// service's order; the panel grows with its rows so the next panel can sit right below it.
#pragma once

#include <functional>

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

    // Replaces the entries with one per value.
    void ShowDistribution(const protocol::GlobalRankDistribution& values);
};

}  // namespace kolbrisk::scores
