#include "game/GameController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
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
#include "game/TurnPlayback.h"
#include "game/TutorialController.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "rules/SpawnController.h"
#include "shell/AudioController.h"
#include "shell/DailyGame.h"
#include "shell/PlayerStats.h"
#include "shell/PrefsManager.h"

namespace kolbrisk::game {

namespace {
// Whole seconds, ties to even.
int RoundSeconds(float seconds) {
    return static_cast<int>(std::nearbyint(seconds));
}

// The seed of a dead random state never starts a game; 0 is the only one in range.
constexpr int32_t MAX_SEED = 2147483646;
}  // namespace

template <typename Call>
void GameController::Tell(Call call) {
    for (TurnListener* listener : listeners) {
        call(*listener);
    }
}

void GameController::Awake() {
    _core.emplace(rules);
    _seedRandom.seed(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    GameSaveFileManager::BoardSettings board;
    board.width = rules.width;
    board.height = rules.height;
    board.nextTilesHeight = rules.nextTilesHeight;
    board.points = rules.points;
    _board = board;
    _gameSaveFileManager = std::make_unique<GameSaveFileManager>(world().storage(), board);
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
    std::optional<core::GameSave> saved = _gameSaveFileManager->Load();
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
    // Once played to its end it does not come back, even before the player's first score.
    return tutorialController && !_startedTutorial && !AutomaticPlay() && !_fixedSeed &&
           playerStats && playerStats->GetBestScore() == 0 &&
           !shell::PrefsManager(world().prefs()).GetTutorialDone();
}

bool GameController::AutomaticPlay() const {
    return autoPlayer && autoPlayer->Playing();
}

void GameController::SetInputOpen(bool open) {
    moveController->blocked = !open;
}

// The player's setting, read at every game so that a change in the settings is taken at once.
void GameController::ApplyPlayerSpeed() {
    if (!animationSpeed) {
        return;
    }
    const bool fast = shell::PrefsManager(world().prefs()).GetFastAnimations();
    animationSpeed->playerSpeed = fast ? rules::AnimationSpeed::FAST : 1.0f;
    animationSpeed->speed = animationSpeed->playerSpeed;
}

void GameController::StartNewGame(std::optional<int32_t> seed) {
    const bool tutorial = ShouldStartTutorial();
    ApplyPlayerSpeed();
    _playTimeSeconds = 0;
    _totalPlayTimeSeconds = 0;
    const int32_t gameSeed = InitSeed(_fixedSeed ? _fixedSeed : seed);
    ShowGameKind(gameSeed);
    if (tutorial) {
        _startedTutorial = true;
        tutorialController->StartTutorial(gameSeed);
    } else {
        _core->NewGame(gameSeed);
        spawnController->GameStarted(_core->Cells());
    }
    _turn = _core->LastTurn();
    _gameEndKept = false;
    barrier->LoadGame(_core->Barriers());
    barrierPoints->LoadGame(_core->FilledPoints());
    scoreController->GameStarted();
    Tell([this](TurnListener& l) { l.GameStarted(*_core); });
    StartNewTurn(true);
}

// Decided when the game begins, so that a practice game stays practice and the day's result
// stays the game that was first to end.
void GameController::ShowGameKind(int32_t seed) {
    const shell::DailyGame* daily = _daily ? shell::DailyGame::Find() : nullptr;
    const bool today =
        daily && daily->GetState() == shell::DailyGame::State::Ready && daily->Seed() == seed;
    _dailyPractice = today && daily->IsPractice(seed);
    scoreController->dailyBest =
        _daily ? std::optional<int>(today ? daily->BestScore() : 0) : std::nullopt;
    if (!topHeader) {
        return;
    }
    std::string mode;
    if (_daily) {
        mode = _dailyPractice ? "DAILY PRACTICE" : "DAILY";
        if (today) {
            mode += " \u00b7 " + shell::DailyGame::DayCaption(daily->Day());
        }
    }
    topHeader->ShowMode(mode);
}

int32_t GameController::InitSeed(std::optional<int32_t> seed) {
    if (seed) {
        return *seed;
    }
    if (AutomaticPlay()) {
        return autoPlayer->NextSeed();
    }
    // From 1: seed 0 is dead.
    return std::uniform_int_distribution<int32_t>(1, MAX_SEED)(_seedRandom);
}

void GameController::StartScripted(int32_t seed, std::span<const core::TileSave> tiles) {
    _core->StartScripted(seed, tiles);
}

void GameController::AddScriptedTiles(std::span<const core::TileSave> tiles) {
    _core->AddScriptedTiles(tiles);
}

void GameController::LoadSavedGame(const core::GameSave& gameSave) {
    ApplyPlayerSpeed();
    _playTimeSeconds = 0;
    _totalPlayTimeSeconds = static_cast<float>(gameSave.TimeSeconds);
    ShowGameKind(gameSave.Seed);
    _core->Restore(gameSave);
    _turn.Clear();
    _gameEndKept = false;
    spawnController->LoadGame(_core->Cells());
    scoreController->LoadGame(_core->Score());
    barrier->LoadGame(_core->Barriers());
    barrierPoints->LoadGame(_core->FilledPoints());
    Tell([this](TurnListener& l) { l.GameLoaded(*_core); });
    _state = TurnState::WaitingForMove;
    SetInputOpen(true);
}

// The core has opened the turn already (drawn its next tiles, or found no swap left) and the move
// that led here has been kept; the screen shows the turn and opens the board.
void GameController::StartNewTurn(bool delayTileShow) {
    if (_core->IsGameOver()) {
        GameOver();
        return;
    }
    Tell([this](TurnListener& l) { l.TurnStarting(*_core); });
    bool open = true;
    if (TutorialRunning()) {
        open = tutorialController->StartNewTurn();
    } else {
        for (const core::TurnEvent& e : _turn.events) {
            if (e.type == core::TurnEventType::NextTiles) {
                spawnController->CreateNextTiles(
                    std::span<const core::EventTile>(_turn.tiles).subspan(e.first, e.count),
                    delayTileShow);
            }
        }
    }
    _state = TurnState::WaitingForMove;
    SetInputOpen(open);
    Tell([this](TurnListener& l) { l.TurnStarted(*_core); });
}

void GameController::PlayMove(int index1, int index2, double swapSeconds) {
    if (_state != TurnState::WaitingForMove) {
        throw std::logic_error("A move came while the board took none");
    }
    if (std::optional<const char*> why = _core->WhyIllegal(index1, index2)) {
        throw std::invalid_argument(*why);
    }
    _state = TurnState::Swapping;
    SetInputOpen(false);
    _turnRoutine = StartRoutine(TurnRoutine(index1, index2, swapSeconds));
}

engine::Routine GameController::TurnRoutine(int index1, int index2, double swapSeconds) {
    rules::Tile* tile1 = grid->GetTileAtCell(index1);
    rules::Tile* tile2 = grid->GetTileAtCell(index2);
    // The last turn's count-up, still running under this move, reaches its score before this
    // turn moves it on.
    scoreController->FinishCountUnderMove();
    _turn = _core->Play(index1, index2);
    KeepTurn();
    // The player's fast animations take the swap too; automatic play keeps its own pace.
    const double swapSpeed = animationSpeed ? animationSpeed->playerSpeed : 1.0;
    co_await moveController->SwapTiles(tile1, tile2, swapSeconds / swapSpeed);
    _state = TurnState::Playing;
    co_await turnPlayback->Play(_turn);
    EndTurn();
}

// The core has decided the whole turn, and a phone can close the game at any moment of the seconds
// the screen takes to show it: the move is kept now, as the next turn's start, not once shown.
void GameController::KeepTurn() {
    // The tutorial's turns are never kept: a game closed during it brings the tutorial back.
    if (TutorialRunning()) {
        return;
    }
    if (_core->IsGameOver()) {
        KeepGameEnd();
        return;
    }
    // The records first, so that they are never behind a kept move.
    scoreController->KeepRecords(_core->Score(), _core->MaxNumber());
    SaveGame();
}

// Each step before the save goes: a kill between any two leaves the game either still in its
// save or already queued for submission, never neither.
void GameController::KeepGameEnd() {
    _gameEndKept = true;
    Tell([this](TurnListener& l) { l.GameEnded(*_core); });  // the score client queues it
    if (playerStats) {
        playerStats->IncreaseGameNumber();
    }
    if (!TutorialRunning()) {
        scoreController->KeepRecords(_core->Score(), _core->MaxNumber());
    }
    if (_daily) {
        if (shell::DailyGame* daily = shell::DailyGame::Find()) {
            daily->GameFinished(_core->Seed(), _core->Score());
        }
    }
    _gameSaveFileManager->Delete();
}

void GameController::EndTurn() {
    Tell([this](TurnListener& l) { l.TurnPlayed(*_core); });
    if (_core->IsGameOver()) {
        GameOver();
    } else {
        StartNewTurn(false);
    }
}

bool GameController::TutorialRunning() const {
    return tutorialController && tutorialController->tutorialEnabled;
}

// An idle stretch between two touches books at most two minutes.
void GameController::Playing() {
    const float booked = std::min(120.0f, _playTimeSeconds);
    _totalPlayTimeSeconds += booked;
    _playTimeSeconds = 0;
    if (interstitialAdDisplayer) {
        interstitialAdDisplayer->Played(booked);
    }
}

void GameController::SaveGame() {
    if (!saveGames || TutorialRunning() || _core->Score() == 0) {
        return;
    }
    core::GameSave save = _core->Save();
    save.TimeSeconds = RoundSeconds(_totalPlayTimeSeconds);
    _gameSaveFileManager->Save(save);
}

void GameController::GameOver() {
    _state = TurnState::Over;
    SetInputOpen(false);
    // Kept already when a move ended the game; a game can also end as it opens, with no swap.
    if (!_gameEndKept) {
        KeepGameEnd();
    }
    if (animationSpeed) {
        animationSpeed->speed = animationSpeed->playerSpeed;
    }
    Tell([this](TurnListener& l) { l.GameOver(*_core); });
    _gameOverSequence = StartRoutine(GameOverRoutine());
}

engine::Routine GameController::GameOverRoutine() {
    const int score = _core->Score();
    const int bestScore = scoreController->ShownBest();
    const int maxNumber = _core->MaxNumber();
    if (_audioController) {
        _audioController->PlayGameOver();
    }
    co_await engine::WaitForSeconds{2};
    topHeader->Hide();
    barrierPoints->Hide();
    if (screenPositioner) {
        screenPositioner->MoveGridToGameOverPosition();
    }
    gameOverPanel->SetScores(score, bestScore, maxNumber, scoreController->NewBest(score));
    gameOverPanel->ShowAndSlideIn();
    if (AutomaticPlay()) {
        co_await engine::WaitForSeconds{2};
        Tell([this](TurnListener& l) { l.GameOverShown(*_core); });  // the solver restarts
    }
}

void GameController::RestartGame() {
    StartRoutine(RestartAfterGameOver());
}

void GameController::RestartBoard() {
    StartRoutine(RestartDuringGame());
}

void GameController::SkipPlayback() {
    if (!ShowingTurn()) {
        return;
    }
    _turnRoutine.Stop();
    moveController->CancelMove();
    turnPlayback->Cancel();
    turnPlayback->ShowSettled(*_core, _turn);
    EndTurn();
}

void GameController::StopPlayback() {
    _turnRoutine.Stop();
    moveController->CancelMove();
    turnPlayback->Cancel();
    Tell([](TurnListener& l) { l.TurnCancelled(); });
    _gameOverSequence.Stop();
    _state = TurnState::NoGame;
    SetInputOpen(false);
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
        topHeader->ShowAnimation(0);
        barrierPoints->ShowAnimation(0);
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
    topHeader->ShowAnimation(0);
    barrierPoints->ShowAnimation(0);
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
