// The dialog that thanks the player for watching and says three hints were added.
#pragma once

#include "shell/BaseDialog.h"

namespace kolbrisk::hints {

class HintRewardDialog : public shell::BaseDialog {};

}  // namespace kolbrisk::hints
