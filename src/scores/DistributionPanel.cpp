#include "scores/DistributionPanel.h"

#include <cmath>
#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "scores/DistributionValue.h"

namespace kolbrisk::scores {

void DistributionPanel::ShowDistribution(const protocol::GlobalRankDistribution& values) {
    if (!distributionValuePrefab || !valuesRoot || columns < 1) {
        throw std::logic_error("Distribution panel needs a template, a root and columns");
    }
    for (const auto& child : valuesRoot->Children()) {
        child->Destroy();
    }
    float entryHeight = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const float index = static_cast<float>(i);
        const float row = std::floor(index / columns);
        const float column = std::fmod(index, columns);
        DistributionValue& entry = distributionValuePrefab(*valuesRoot);
        entry.SetValue(values[i]);
        auto* rect = entry.node().GetComponent<engine::RectTransform>();
        if (!rect) {
            throw std::logic_error("A distribution entry needs a RectTransform");
        }
        if (i == 0) {
            entryHeight = rect->sizeDelta.y;
        }
        rect->anchorMin = {column / columns, 1};
        rect->anchorMax = {(column + 1) / columns, 1};
        rect->sizeDelta = {0, entryHeight};
        rect->anchoredPosition = {0, -(row * rowGap + row * entryHeight)};
    }
    // Whole rows only, rounded down: the scene's base height is laid out for that.
    auto* own = node().GetComponent<engine::RectTransform>();
    if (!own) {
        throw std::logic_error("A distribution panel needs a RectTransform");
    }
    const float rows = std::floor(static_cast<float>(values.size()) / columns);
    own->sizeDelta.y = rows * (entryHeight + rowGap) + baseHeight;
}

}  // namespace kolbrisk::scores
