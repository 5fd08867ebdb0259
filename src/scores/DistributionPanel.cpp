#include "scores/DistributionPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "scores/DistributionValue.h"

namespace kolbrisk::scores {

namespace {

// The number written by the digits of `text`, spaces between groups allowed; none when there
// is no digit or anything else is in it.
std::optional<int64_t> NumberIn(std::string_view text) {
    int64_t n = 0;
    int digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits > 12) {
                return std::nullopt;
            }
            n = n * 10 + (c - '0');
        } else if (c != ' ') {
            return std::nullopt;
        }
    }
    return digits > 0 ? std::optional<int64_t>(n) : std::nullopt;
}

}  // namespace

bool DistributionPanel::Holds(std::string_view label, int value) {
    if (!label.empty() && label.back() == '+') {
        const auto low = NumberIn(label.substr(0, label.size() - 1));
        return low && value >= *low;
    }
    for (const std::string_view dash : {"\u2013", "-"}) {
        const size_t at = label.find(dash, 1);
        if (at != std::string_view::npos) {
            const auto low = NumberIn(label.substr(0, at));
            const auto high = NumberIn(label.substr(at + dash.size()));
            return low && high && value >= *low && value <= *high;
        }
    }
    const auto only = NumberIn(label);
    return only && *only == value;
}

float DistributionPanel::ShareOf(std::string_view percent) {
    float whole = 0;
    float fraction = 0;
    float scale = 1;
    bool point = false;
    bool digits = false;
    for (const char c : percent) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (point) {
                scale /= 10;
                fraction += static_cast<float>(c - '0') * scale;
            } else {
                whole = whole * 10 + static_cast<float>(c - '0');
            }
        } else {
            return 0;
        }
    }
    return digits ? whole + fraction : 0;
}

void DistributionPanel::ShowDistribution(const protocol::GlobalRankDistribution& values,
                                         std::optional<int> ownValue) {
    if (!distributionValuePrefab || !valuesRoot || columns < 1) {
        throw std::logic_error("Distribution panel needs a template, a root and columns");
    }
    for (const auto& child : valuesRoot->Children()) {
        child->Destroy();
    }
    // Bars against the largest share, so that a spread-out distribution still shows its shape.
    float largest = 0;
    for (const protocol::GlobalRankDistributionValue& v : values) {
        largest = std::max(largest, ShareOf(v.Percent));
    }
    float entryHeight = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const float index = static_cast<float>(i);
        const float row = std::floor(index / columns);
        const float column = std::fmod(index, columns);
        DistributionValue& entry = distributionValuePrefab(*valuesRoot);
        const float share = largest > 0 ? ShareOf(values[i].Percent) / largest : 0;
        entry.SetValue(values[i], share, ownValue && Holds(values[i].Label, *ownValue));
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
