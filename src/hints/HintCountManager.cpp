/*
 * Holds the hint count in memory and writes it to the preferences after every change. The manager
 * keeps a pointer to the preferences, which must outlive it.
 */
#include "hints/HintCountManager.h"

#include <algorithm>

#include "shell/PrefsManager.h"

namespace kolbrisk::hints {

HintCountManager::HintCountManager(engine::Prefs& prefs) : _prefs(&prefs) {
    Load();
}

void HintCountManager::Load() {
    _hintCount = shell::PrefsManager(*_prefs).GetHintCount();
}

void HintCountManager::IncreaseHints(int32_t count) {
    _hintCount += count;
    Save();
}

void HintCountManager::DecreaseOne() {
    // Stops at 0, so spending with none left stores 0 again.
    _hintCount = std::max(0, _hintCount - 1);
    Save();
}

void HintCountManager::Zero() {
    _hintCount = 0;
    Save();
}

void HintCountManager::Save() {
    shell::PrefsManager(*_prefs).SetHintCount(_hintCount);
}

}  // namespace kolbrisk::hints
