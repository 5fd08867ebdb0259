// The player's lasting records: best final score, highest tile number ever reached and the
// number of games played to the end. Cached here, stored in the preferences at every change.
#pragma once

#include "engine/Prefs.h"

namespace kolbrisk::shell {

class PlayerStats {
public:
    // Loads the records from `prefs`, which must outlive this object.
    explicit PlayerStats(engine::Prefs& prefs);

    int GetBestScore() const { return _bestScore; }
    int GetMaxNumber() const { return _maxNumber; }
    int GetGameNumber() const { return _gameNumber; }

    void SetBestScore(int bestScore);
    void SetMaxNumber(int maxNumber);
    // Counts one more game that reached game over.
    void IncreaseGameNumber();
    // Reads the three records again (0 for any that is missing).
    void Load();

private:
    engine::Prefs& _prefs;
    int _bestScore = 0;
    int _maxNumber = 0;
    int _gameNumber = 0;
};

}  // namespace kolbrisk::shell
