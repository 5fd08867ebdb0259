// Appending finished games to the scores file.
#include "shell/GameScoreManager.h"

#include <string>
#include <utility>

#include "shell/GameScoreSerializer.h"

namespace kolbrisk::shell {

GameScoreManager::GameScoreManager(engine::Storage& storage, engine::UtcClock clock)
    : _storage(storage), _clock(std::move(clock)) {}

// The percentages keep their initial -1, so a record added unchanged with score 120 and highest
// number 64 ends in "#120#64#-1.0#-1.0#-1.0".
GameScore GameScoreManager::NewGameScore(int score, int maxNumber) const {
    GameScore gameScore;
    gameScore.DateTime = _clock();
    gameScore.Score = score;
    gameScore.MaxNumber = maxNumber;
    return gameScore;
}

bool GameScoreManager::Add(const GameScore& gameScore) {
    // The serializer leaves out the line feed; joining it here puts record and ending into one
    // append.
    return _storage.Append(FILE_NAME, GameScoreSerializer::Serialize(gameScore) + "\n");
}

}  // namespace kolbrisk::shell
