#include "scores/DistributionValue.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace kolbrisk::scores {

void DistributionValue::SetValue(const protocol::GlobalRankDistributionValue& value, float barShare,
                                 bool own) {
    labelText->text = value.Label;
    labelText->color = own ? ownLabelColor : labelColor;
    valueText->text = value.Percent + " %";
    _own = own;
    _barShare = std::clamp(barShare, 0.0f, 1.0f);
    if (bar) {
        bar->anchorMax.x = _barShare;
    }
    if (face) {
        face->color = own ? ownColor : faceColor;
    }
}

}  // namespace kolbrisk::scores
