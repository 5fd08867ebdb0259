// The overlay shown when a game ends: the final and the best score, a status line that follows
// the submission of the game, and, once the score service has answered, the share of the last
// 24 hours', 7 days' and 28 days' scores that this one beats, counted up one after another;
// for a daily game, its place among the day's games in the title.
// It also writes the game's line to the local list of finished games.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "game/GameOverView.h"
#include "game/UsageEvent.h"
#include "protocol/GlobalRank.h"
#include "shell/GameScore.h"

namespace kolbrisk::engine {
class Button;
class RectTransform;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::game {
class GameController;
}

namespace kolbrisk::shell {
class AudioController;
class GameScoreManager;
}  // namespace kolbrisk::shell

namespace kolbrisk::scores {

class GlobalStatsPanel;
class ScoreSender;
class ScoreSharer;

class GameOverPanel : public engine::Component, public game::GameOverView {
public:
    static constexpr float GAME_SCORE_SAVE_SECONDS = 5;
    // Fixed-rate steps per dot of the status line, and per rewrite of its text.
    static constexpr int TICKS_PER_DOT = 25;
    static constexpr int TICKS_PER_TEXT = 3;
    // Below this share the count-up is not worth its 2.2 seconds: the value shows at once.
    static constexpr float COUNT_UP_FROM = 5;
    static constexpr double COUNT_UP_SECONDS = 2.2;
    static constexpr double PAUSE_AFTER_COUNT = 0.5;

    // Scene links. `scoreSender` may be null (nothing is submitted); `gameScoreManager` null
    // keeps no record (headless tools).
    game::GameController* gameController = nullptr;
    ScoreSender* scoreSender = nullptr;
    shell::GameScoreManager* gameScoreManager = nullptr;
    engine::RectTransform* gameOverLabelRect = nullptr;
    // "GAME OVER", or a daily game's place among its day's games once the answer has it.
    engine::Text* gameOverLabel = nullptr;
    engine::RectTransform* scorePanelRect = nullptr;
    engine::RectTransform* comparePanelRect = nullptr;
    engine::RectTransform* buttonsPanelRect = nullptr;
    engine::Node* sendingPanel = nullptr;
    engine::Text* sendindPanelLabel = nullptr;
    engine::Button* globalRankingsButton = nullptr;
    engine::Button* shareButton = nullptr;
    engine::Button* playButton = nullptr;
    engine::Text* scoreValue = nullptr;
    engine::Text* bestValue = nullptr;
    engine::Text* higherPercentageValue24h = nullptr;
    engine::Text* higherPercentageValue7d = nullptr;
    engine::Text* higherPercentageValue28d = nullptr;
    // Opened with the answer shown here; null leaves its button without effect (headless).
    GlobalStatsPanel* globalStatsPanel = nullptr;
    ScoreSharer* scoreSharer = nullptr;
    game::UsageEventSink sendEvent;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void SetScores(int score, int bestScore, int maxNumber) override;
    void ShowAndSlideIn() override;
    // Slides every part down off the screen, then hides the panel; ends when it is hidden.
    engine::RoutineHandle SlideOutAndHide() override;
    // Hides at once, without the slide.
    void Hide() override;

    void OnGlobalRankingsClick();
    void OnShareScoreClick();
    void OnPlayClick();

    // The count-up's text for a value on its way to `target`: one decimal, halves to the even
    // neighbour, and no decimals once a whole target is reached ("7.0 %", "12 %", "40.2 %").
    static std::string PercentText(float value, float target);
    static constexpr const char* TITLE = "GAME OVER";
    // "DAILY · 12th of 340".
    static std::string DailyTitle(const protocol::DailyPosition& daily);
    // How a challenge game's score compares with the score that challenged it.
    static std::string ChallengeTitle(int score, int scoreToBeat);

    bool IsVisible() const { return _visible; }
    bool GameScoreSaved() const { return _gameScoreSaved; }
    const std::shared_ptr<const protocol::GlobalRank>& ShownGlobalRank() const {
        return _globalRank;
    }

private:
    // Shows `text` as the panel's title; a longer one (a day's place, a challenge's outcome)
    // takes a smaller size, so it stays clear of the Watch button beside it.
    void SetTitle(const std::string& text);
    std::optional<float> _titleFontSize;

    std::array<engine::RectTransform*, 4> SubPanels() const;
    void SlideSubPanels(float by, bool animated, const std::array<double, 4>& delays);
    engine::Routine SlideIn();
    engine::Routine SlideOut();
    engine::Routine ShowGlobalRank();
    engine::Routine CountUp(float percent, engine::Text* text);
    void HidePanel();
    void SaveGameScore();
    void UpdateSendingLabel();
    void SetRankButtons(bool pressable);
    void PlayClick() const;
    void PlaySpin() const;

    shell::AudioController* _audioController = nullptr;
    bool _visible = false;
    std::shared_ptr<const protocol::GlobalRank> _globalRank;
    int _score = 0;
    shell::GameScore _gameScore;
    float _gameScoreSaveTimeout = 0;
    bool _gameScoreSaved = false;
    int _updateSendingLabelTick = 0;
    int _sendingLabelDots = 1;
    float _slideAnchorY = 1.5f;
    // Where each sub-panel's anchors rest when shown; slides go to and from there.
    std::array<engine::Vec2, 4> _restAnchorMin{};
    std::array<engine::Vec2, 4> _restAnchorMax{};
    std::array<engine::Tween, 8> _slides;
    engine::RoutineHandle _slideRoutine;
    engine::RoutineHandle _answerRoutine;
    engine::Tween _count;
};

}  // namespace kolbrisk::scores
