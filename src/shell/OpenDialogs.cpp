// Keeps the open dialogs in opening order; references are weak, so a dialog destroyed with its
// scene never needs to say goodbye.
#include "shell/OpenDialogs.h"

#include <algorithm>

#include "shell/BaseDialog.h"

namespace kolbrisk::shell {

void OpenDialogs::Forget(const BaseDialog* dialog) {
    _dialogs.erase(std::remove_if(_dialogs.begin(), _dialogs.end(),
                                  [dialog](const engine::Ref<BaseDialog>& open) {
                                      return !open || open.get() == dialog;
                                  }),
                   _dialogs.end());
}

void OpenDialogs::Opened(BaseDialog& dialog) {
    Forget(&dialog);
    _dialogs.emplace_back(&dialog);
}

void OpenDialogs::Closing(BaseDialog& dialog) { Forget(&dialog); }

BaseDialog* OpenDialogs::Top() {
    Forget(nullptr);
    return _dialogs.empty() ? nullptr : _dialogs.back().get();
}

bool OpenDialogs::AnyOpen() const {
    return std::any_of(_dialogs.begin(), _dialogs.end(),
                       [](const engine::Ref<BaseDialog>& open) { return bool(open); });
}

bool OpenDialogs::HandleBack() {
    BaseDialog* top = Top();
    if (top == nullptr) {
        return false;
    }
    top->OnBack();
    return true;
}

}  // namespace kolbrisk::shell
