#include "game/GameController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/InterstitialAdDisplayer.h"
#include "engine/Service.h"
#include "engine/World.h"
#include "game/AdvanceController.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/RestartDialog.h"
#include "game/ScoreController.h"
#include "game/ScreenPositioner.h"
#include "game/TopHeader.h"
#include "game/TutorialController.h"
#include "rules/AnimationSpeed.h"
#include "rules/GameRandom.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"
#include "rules/MoveController.h"
#include "rules/SpawnController.h"
#include "scores/GameOverPanel.h"
#include "scores/ScoreSender.h"
#include "shell/AudioController.h"
#include "shell/DailyGame.h"
#include "shell/PlayerStats.h"
#include "solver/Solver.h"
#include "stats/StatsSender.h"

namespace kolbrisk::game {

namespace {
// Whole seconds, ties to even.
int RoundSeconds(float seconds) {
    return static_cast<int>(std::nearbyint(seconds));
}
}  // namespace

void GameController::Awake() {
    GameSaveFileManager::BoardSettings board;
    if (grid) {
        board.width = grid->width;
        board.height = grid->height;
        board.nextTilesHeight = grid->nextTilesHeight;
    }
    board.points = barrierPoints ? barrierPoints->points : 0;
    _board = board;
    _gameSaveFileManager = std::make_unique<GameSaveFileManager>(world().storage(), board);
    _statsSender = stats::StatsSender::Find();
    _audioController = engine::FindService<shell::AudioController>("AudioController");
}

void GameController::Update() {
    _playTimeSeconds += static_cast<float>(world().time().deltaTime);
}

void GameController::PlayFixedSeed(int32_t seed, std::string_view slot) {
    _fixedSeed = seed;
    _gameSaveFileManager = std::make_unique<GameSaveFileManager>(world().storage(), _board, slot);
}

void GameController::PlayDaily(int32_t seed) {
    _daily = true;
    PlayFixedSeed(seed, GameSaveFileManager::DAILY_FILE_NAME);
}

void GameController::PlayChallenge(int32_t seed, int scoreToBeat) {
    _scoreToBeat = scoreToBeat;
    PlayFixedSeed(seed, GameSaveFileManager::CHALLENGE_FILE_NAME);
}

void GameController::StartGame() {
    std::optional<GameSave> saved = _gameSaveFileManager->Load();
    // A daily game left waiting from an earlier day gives way to today's, and a challenge's to
    // the new challenge.
    if (saved && _fixedSeed && saved->Seed != *_fixedSeed) {
        saved.reset();
    }
    if (saved) {
        LoadSavedGame(*saved);
    } else {
        StartNewGame();
    }
}

// Automatic play never runs the tutorial: the solver plays its own swaps, which the tutorial's
// limits do not see.
bool GameController::ShouldStartTutorial() const {
    // The tutorial plays a board of its own, and a daily or challenge game must be its board.
    return tutorialController && !_startedTutorial && !AutomaticPlay() && !_fixedSeed &&
           playerStats && playerStats->GetBestScore() == 0;
}

bool GameController::AutomaticPlay() const {
    return solver && solver->solverEnabled;
}

void GameController::StartNewGame(std::optional<int32_t> seed) {
    const bool tutorial = ShouldStartTutorial();
    isGameOver = false;
    turn = 0;
    _playTimeSeconds = 0;
    _totalPlayTimeSeconds = 0;
    _turnsData.clear();
    InitSeed(_fixedSeed ? _fixedSeed : seed);
    if (tutorial) {
        _startedTutorial = true;
        tutorialController->StartTutorial();
    } else {
        spawnController->GameStarted();
    }
    // A finished game must be reproducible from its seed and moves alone, and a submission
    // carries no barrier count: a new game starts with no raised barrier.
    barrier->LoadGame(0);
    barrierPoints->score = 0;
    barrierPoints->maxNumber = 3;
    barrierPoints->Empty();
    scoreController->GameStarted();
    advanceController->GameStarted();
    if (scoreSender) {
        scoreSender->StartGame();
    }
    if (solver) {
        solver->GameStarted();
    }
    StartNewTurn(true);
}

void GameController::InitSeed(std::optional<int32_t> seed) {
    if (seed) {
        _seed = *seed;
        rules::GameRandom::SetSeed(_seed);
    } else if (AutomaticPlay()) {
        _seed = solver->GetSeed();
        rules::GameRandom::SetSeed(_seed);
    } else {
        _seed = rules::GameRandom::RandomSeed();
    }
}

void GameController::LoadSavedGame(const GameSave& gameSave) {
    if (_statsSender) {
        _statsSender->Event("load");
    }
    isGameOver = false;
    _playTimeSeconds = 0;
    _totalPlayTimeSeconds = static_cast<float>(gameSave.TimeSeconds);
    _turnsData = gameSave.TurnsData;
    _seed = gameSave.Seed;
    rules::GameRandom::SetState(gameSave.RandomState);
    spawnController->LoadGame(gameSave.Tiles);
    scoreController->LoadGame(gameSave.Score);
    barrier->LoadGame(gameSave.Barriers);
    barrierPoints->LoadGame(gameSave.Score, grid->GetMaxNumber(), gameSave.BarrierPoints);
    advanceController->GameStarted();
    if (scoreSender) {
        scoreSender->StartGame();
    }
}

void GameController::StartNewTurn(bool delayTileShow) {
    // An advance can take all but one tile off the board. No swap is then possible, and the
    // game is over rather than waiting for a move that cannot be made.
    if (!TutorialRunning() && !grid->HasSwap()) {
        moveController->blocked = true;
        GameOver();
        return;
    }
    turn += 1;
    if (solver) {
        solver->OnNewTurnBefore();
    }
    moveController->blocked = false;
    if (TutorialRunning()) {
        tutorialController->StartNewTurn();
    } else {
        spawnController->CreateNextTiles(delayTileShow);
    }
    scoreController->StartNewTurn();
    if (scoreSender) {
        scoreSender->StartNewTurn();
    }
    SaveGame();
    if (solver) {
        solver->OnNewTurnStarted();
    }
}

void GameController::CreateNewTurnData(uint8_t tile1Idx, uint8_t tile2Idx) {
    _turnsData.push_back({tile1Idx, tile2Idx, 0});
}

void GameController::UpdateTurnDataScore() {
    if (!_turnsData.empty()) {
        _turnsData.back().Score = scoreController->turnScore;
    }
}

void GameController::EndTurn(bool gameOver) {
    scoreController->EndTurn();
    UpdateTurnDataScore();
    if (gameOver) {
        GameOver();
    } else {
        StartNewTurn(false);
    }
}

bool GameController::TutorialRunning() const {
    return tutorialController && tutorialController->tutorialEnabled;
}

void GameController::FinishedMergeAndDropPlayable() {
    barrierPoints->FinishedMergeAndDropPlayable(mergeController->mergedTiles,
                                                advanceController->removedTiles);
}

// An idle stretch between two touches books at most two minutes.
void GameController::Playing() {
    _totalPlayTimeSeconds += std::min(120.0f, _playTimeSeconds);
    _playTimeSeconds = 0;
}

void GameController::SaveGame() {
    if (!saveGames || TutorialRunning() || scoreController->score == 0) {
        return;
    }
    GameSave save;
    save.Seed = _seed;
    save.RandomState = rules::GameRandom::GetState();
    save.Score = scoreController->score;
    save.Barriers = barrier->barriers;
    save.BarrierPoints = barrierPoints->filledPoints;
    save.TimeSeconds = RoundSeconds(_totalPlayTimeSeconds);
    save.Tiles = grid->GetTilesSave();
    save.TurnsData = _turnsData;
    _gameSaveFileManager->Save(save);
}

void GameController::GameOver() {
    isGameOver = true;
    _gameSaveFileManager->Delete();
    if (rules::AnimationSpeed::instance) {
        rules::AnimationSpeed::instance->speed = 1;
    }
    _gameOverSequence = StartRoutine(GameOverRoutine());
}

engine::Routine GameController::GameOverRoutine() {
    const int score = scoreController->score;
    const int bestScore = scoreController->bestScore;
    const int maxNumber = grid->GetMaxNumber();
    if (_statsSender) {
        _statsSender->Event("game_over",
                            {{"score", std::to_string(score)},
                             {"max_number", std::to_string(maxNumber)},
                             {"time", std::to_string(RoundSeconds(_totalPlayTimeSeconds))}});
    }
    if (playerStats) {
        playerStats->IncreaseGameNumber();
    }
    if (scoreSender) {
        scoreSender->SendScore(_seed, score, maxNumber, _turnsData);
    }
    if (_daily) {
        if (shell::DailyGame* daily = shell::DailyGame::Find()) {
            daily->GameFinished(_seed, score);
        }
    }
    if (_audioController) {
        _audioController->PlayGameOver();
    }
    co_await engine::WaitForSeconds{2};
    topHeader->Hide();
    barrierPoints->Hide();
    if (screenPositioner) {
        screenPositioner->MoveGridToGameOverPosition();
    }
    gameOverPanel->SetScores(score, bestScore, maxNumber);
    gameOverPanel->ShowAndSlideIn();
    if (AutomaticPlay()) {
        co_await engine::WaitForSeconds{2};
        solver->OnGameOver();  // records the result and restarts
    }
}

void GameController::RestartGame() {
    StartRoutine(RestartAfterGameOver());
}

void GameController::RestartBoard() {
    StartRoutine(RestartDuringGame());
}

void GameController::StopPlayback() {
    moveController->CancelMove();
    mergeController->CancelMove();
    scoreController->CancelSequence();
    advanceController->CancelAdvance();
    if (solver) {
        solver->CancelTurn();
    }
    _gameOverSequence.Stop();
}

engine::Routine GameController::RestartAfterGameOver() {
    if (interstitialAdDisplayer && interstitialAdDisplayer->ShouldBeShown()) {
        co_await interstitialAdDisplayer->ShowAndWait("restart");
        gameOverPanel->Hide();
        grid->RemoveAllTiles();
        if (screenPositioner) {
            screenPositioner->Position();
        }
        StartNewGame();
        topHeader->ShowAnimation(1);
        barrierPoints->ShowAnimation(1);
        co_return;
    }
    grid->ShrinkAllTiles();
    gameOverPanel->SlideOutAndHide();
    co_await engine::WaitForSeconds{0.5};
    grid->RemoveAllTiles();
    if (screenPositioner) {
        screenPositioner->MoveGridToNormalPosition();
    }
    co_await engine::WaitForSeconds{0.5};
    StartNewGame();
    topHeader->ShowAnimation(1);
    barrierPoints->ShowAnimation(1);
}

// The move in flight stops at the confirmation; the board waits, blocked, for the dialog to go.
engine::Routine GameController::RestartDuringGame() {
    StopPlayback();
    if (restartDialog) {
        co_await engine::WaitWhile{[this] { return restartDialog->visible; }};
    }
    _gameSaveFileManager->Delete();
    StartNewGame();
}

}  // namespace kolbrisk::game
