// One bucket of a distribution grid on the statistics panel: the service's caption and its
// share, both shown as the service wrote them, over a bar as long as the share, and marked when
// the player's own game falls in it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "protocol/GlobalRank.h"

namespace kolbrisk::engine {
class Image;
class RectTransform;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::scores {

class DistributionValue : public engine::Component {
public:
    // Scene links and values. The bar's rectangle spans the entry's height and grows from its
    // left edge; the face is the entry's background. The player's bin has `ownColor` for its face
    // and `ownLabelColor` for its label.
    engine::Text* labelText = nullptr;
    engine::Text* valueText = nullptr;
    engine::RectTransform* bar = nullptr;
    engine::Image* face = nullptr;
    engine::Color faceColor;
    engine::Color ownColor;
    engine::Color labelColor;
    engine::Color ownLabelColor;

    // The label unchanged, the share followed by " %"; the bar `barShare` (0 to 1) of the
    // entry's width.
    void SetValue(const protocol::GlobalRankDistributionValue& value, float barShare = 0, bool own = false);
    bool Own() const { return _own; }
    float BarShare() const { return _barShare; }

private:
    bool _own = false;
    float _barShare = 0;
};

}  // namespace kolbrisk::scores
