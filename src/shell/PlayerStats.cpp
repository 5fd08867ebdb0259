// The records behind the preference keys "best_score", "max_number" and "game_number".
#include "shell/PlayerStats.h"

#include <limits>

#include "shell/PrefsManager.h"

namespace kolbrisk::shell {

PlayerStats::PlayerStats(engine::Prefs& prefs) : _prefs(prefs) {
    Load();
}

void PlayerStats::SetBestScore(int bestScore) {
    _bestScore = bestScore;
    _prefs.SetInt(PrefsManager::BEST_SCORE, bestScore);
    _prefs.Save();
}

void PlayerStats::SetMaxNumber(int maxNumber) {
    _maxNumber = maxNumber;
    _prefs.SetInt(PrefsManager::MAX_NUMBER, maxNumber);
    _prefs.Save();
}

void PlayerStats::IncreaseGameNumber() {
    // A counter at the top of its range stays there instead of wrapping negative.
    if (_gameNumber < std::numeric_limits<int>::max()) {
        ++_gameNumber;
    }
    _prefs.SetInt(PrefsManager::GAME_NUMBER, _gameNumber);
    _prefs.Save();
}

void PlayerStats::Load() {
    _bestScore = _prefs.GetInt(PrefsManager::BEST_SCORE, 0);
    _maxNumber = _prefs.GetInt(PrefsManager::MAX_NUMBER, 0);
    _gameNumber = _prefs.GetInt(PrefsManager::GAME_NUMBER, 0);
}

}  // namespace kolbrisk::shell
