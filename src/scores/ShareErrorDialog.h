// Tells the player that the score's link could not be had, so nothing was shared.
#pragma once

#include "shell/BaseDialog.h"

namespace kolbrisk::scores {

class ShareErrorDialog : public shell::BaseDialog {};

}  // namespace kolbrisk::scores
