// The full-screen panel the game-over panel opens with the player's global rank: the final score
// and highest number, three period buttons, and for the chosen period the comparison and the
// score and highest-number distributions. It waits above the screen and slides down into view.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "protocol/GlobalRank.h"

namespace kolbrisk::engine {
class RectTransform;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::ads {
class InterstitialAdDisplayer;
}

namespace kolbrisk::shell {
class AudioController;
}

namespace kolbrisk::scores {

class ComparePanel;
class DistributionPanel;
class PeriodButton;

class GlobalStatsPanel : public engine::Component {
public:
    static constexpr double SLIDE_SECONDS = 1;
    // Between the two distribution panels, canvas units.
    static constexpr float PANEL_GAP = 10;

    // Scene links.
    engine::Text* scoreText = nullptr;
    engine::Text* numberText = nullptr;
    PeriodButton* button24h = nullptr;
    PeriodButton* button7d = nullptr;
    PeriodButton* button28d = nullptr;
    ComparePanel* comparePanel = nullptr;
    DistributionPanel* scoreDistributionPanel = nullptr;
    DistributionPanel* numberDistributionPanel = nullptr;

    void Awake() override;

    void SetScore(int score, int maxNumber);
    // Shows the answer from its 24-hour period, sliding in.
    void Show(std::shared_ptr<const protocol::GlobalRank> globalRank);
    // 1 = 24 hours, 2 = 7 days, anything else 28 days.
    void SetPeriod(int period);
    void Close();

    int PeriodOption() const { return _periodOption; }
    const std::shared_ptr<const protocol::GlobalRank>& ShownGlobalRank() const {
        return _globalRank;
    }
    // Closing has started and the panel is not yet hidden.
    bool Closing() const { return _closeRoutine.IsRunning(); }

private:
    void UpdateData();
    void SlideTo(float above, double duration, engine::Ease ease);
    engine::Routine CloseRoutine();

    shell::AudioController* _audioController = nullptr;
    ads::InterstitialAdDisplayer* _interstitialAdDisplayer = nullptr;  // none in headless tools
    engine::RectTransform* _rect = nullptr;
    std::shared_ptr<const protocol::GlobalRank> _globalRank;
    int _periodOption = 1;
    // Where the anchors rest when the panel is in view; it waits one parent height above.
    engine::Vec2 _restAnchorMin;
    engine::Vec2 _restAnchorMax;
    engine::Tween _slideMin;
    engine::Tween _slideMax;
    engine::RoutineHandle _closeRoutine;
};

}  // namespace kolbrisk::scores
