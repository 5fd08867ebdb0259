// The stand-in SDK's advert: a full-screen card for the game itself over everything else. It
// closes on a tap or by itself after a few seconds, and then tells the SDK. As a rewarded
// advert it earns its reward only when it runs to the end; a tap skips it, unrewarded.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::ads {

// On the card's canvas node, which is inactive while no advert shows.
class HouseInterstitial : public engine::Component {
public:
    // Scene values.
    double closeAfterSeconds = 5;  // real seconds
    // A tap this soon after the card came is taken for none: as an interstitial the card comes
    // unasked, and a tap meant for the board it now covers must not dismiss it unseen.
    double tapGuardSeconds = 0;  // real seconds
    engine::Ref<engine::Text> countdownText;
    std::string countdownCaption = "Tap to continue";  // before the seconds left

    // `onClosed` runs on the main thread when the card goes; `onWatched` before it, only when
    // the card stayed its whole time.
    void Show(std::function<void()> onClosed, std::function<void()> onWatched = {});
    // A tap on the card: closes it, unless it came within `tapGuardSeconds` of the card.
    void Tapped();
    void Close();
    bool IsShowing() const { return _showing; }

    void Update() override;

private:
    void ShowCountdown();

    std::function<void()> _onClosed;
    std::function<void()> _onWatched;
    double _shownAt = 0;
    bool _showing = false;
};

}  // namespace kolbrisk::ads
