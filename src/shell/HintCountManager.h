// The hints the player holds, kept across runs under the preference "hint_count" and written
// to storage at every change.
#pragma once

#include <cstdint>

namespace kolbrisk::engine {
class Prefs;
}

namespace kolbrisk::shell {

class HintCountManager {
public:
    explicit HintCountManager(engine::Prefs& prefs);

    void Load();
    int32_t GetCount() const { return _hintCount; }
    void IncreaseHints(int32_t count);
    // Never below 0.
    void DecreaseOne();
    void Zero();
    void Save();

private:
    engine::Prefs* _prefs;
    int32_t _hintCount = 0;
};

}  // namespace kolbrisk::shell
