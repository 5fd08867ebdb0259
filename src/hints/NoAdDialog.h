// The dialog that says that no advert is ready to be watched just now.
#pragma once

#include "shell/BaseDialog.h"

namespace kolbrisk::hints {

class NoAdDialog : public shell::BaseDialog {};

}  // namespace kolbrisk::hints
