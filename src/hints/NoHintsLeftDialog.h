// The dialog that tells the player no hints are left and offers a rewarded advert for three more.
#pragma once

#include "shell/BaseDialog.h"

namespace kolbrisk::hints {

class NoHintsLeftDialog : public shell::BaseDialog {};

}  // namespace kolbrisk::hints
