// The hint counter on top of the preference accessors.
#include "shell/HintCountManager.h"

#include <algorithm>

#include "shell/PrefsManager.h"

namespace kolbrisk::shell {

// The pointer is kept for every later load and save, so the preferences must outlive this object.
// Loading here makes GetCount() valid at once.
HintCountManager::HintCountManager(engine::Prefs& prefs) : _prefs(&prefs) {
    Load();
}

void HintCountManager::Load() {
    _hintCount = PrefsManager(*_prefs).GetHintCount();
}

void HintCountManager::IncreaseHints(int32_t count) {
    _hintCount += count;
    Save();
}

void HintCountManager::DecreaseOne() {
    // A count of 1 goes to 0, and a further call leaves 0 and still saves.
    _hintCount = std::max(0, _hintCount - 1);
    Save();
}

void HintCountManager::Zero() {
    _hintCount = 0;
    Save();
}

void HintCountManager::Save() {
    PrefsManager(*_prefs).SetHintCount(_hintCount);
}

}  // namespace kolbrisk::shell
