// Keeps an interface panel inside the screen's safe area: a full-screen panel becomes exactly
// the safe area, a panel already inside it is left as it is.
#pragma once

#include "engine/Component.h"

namespace kolbrisk::shell {

// Adjusts the anchors of its node's rectangle once, when created; in a scene builder that is
// after the builder has set them.
class SafeAreaAdjuster : public engine::Component {
public:
    void Awake() override;
};

}  // namespace kolbrisk::shell
