// The dialogs open right now, in the order they were opened, so that the back key can close the
// one on top before it means anything to the screen behind it.
#pragma once

#include <vector>

#include "engine/Node.h"

namespace kolbrisk::shell {

class BaseDialog;

// Held by GameEngine. Dialogs of an unloaded scene drop out by themselves (weak references).
class OpenDialogs {
public:
    // A dialog shown again moves to the top.
    void Opened(BaseDialog& dialog);
    // From the start of its close: a second press of back goes to the dialog below.
    void Closing(BaseDialog& dialog);
    // The dialog on top, or none.
    BaseDialog* Top();
    bool AnyOpen() const;
    // The back key: true when a dialog was open and so took the key (BaseDialog::OnBack).
    bool HandleBack();

private:
    void Forget(const BaseDialog* dialog);

    std::vector<engine::Ref<BaseDialog>> _dialogs;
};

}  // namespace kolbrisk::shell
