// The dialog that covers the screen while the game asks the web site for a score's link, with
// an indicator that turns a degree clockwise every frame.
#pragma once

#include "shell/BaseDialog.h"

namespace kolbrisk::scores {

class ShareDialog : public shell::BaseDialog {
public:
    static constexpr int INDICATOR_DOTS = 8;
    static constexpr float INDICATOR_RADIUS = 44;  // canvas units

    // Scene link: the indicator's node. Its children, when it has any, are dots that stand on a
    // ring at its turn.
    engine::Node* indicator = nullptr;

    void Update() override;
};

}  // namespace kolbrisk::scores
