// One bucket of a distribution grid on the statistics panel: the service's caption and its
// share, both shown as the service wrote them.
#pragma once

#include "engine/Component.h"
#include "protocol/GlobalRank.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::scores {

class DistributionValue : public engine::Component {
public:
    // Scene links.
    engine::Text* labelText = nullptr;
    engine::Text* valueText = nullptr;

    // The label unchanged, the share followed by " %".
    void SetValue(const protocol::GlobalRankDistributionValue& value);
};

}  // namespace kolbrisk::scores
