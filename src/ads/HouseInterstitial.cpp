#include "ads/HouseInterstitial.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Text.h"
#include "engine/World.h"

namespace kolbrisk::ads {

void HouseInterstitial::Show(std::function<void()> onClosed, std::function<void()> onWatched) {
    _onClosed = std::move(onClosed);
    _onWatched = std::move(onWatched);
    _shownAt = world().time().realtimeSinceStartup;
    _showing = true;
    node().SetActive(true);
    ShowCountdown();
}

void HouseInterstitial::Tapped() {
    if (_showing && world().time().realtimeSinceStartup - _shownAt >= tapGuardSeconds) {
        Close();
    }
}

void HouseInterstitial::Close() {
    if (!_showing) {
        return;
    }
    _showing = false;
    // Closing early drops the watched callback uncalled; after the full time Update has already
    // called it.
    _onWatched = nullptr;
    node().SetActive(false);
    // Moved to a local first, so the callback may call Show, which assigns _onClosed anew.
    if (std::function<void()> closed = std::move(_onClosed)) {
        closed();
    }
}

void HouseInterstitial::Update() {
    if (!_showing) {
        return;
    }
    if (world().time().realtimeSinceStartup - _shownAt >= closeAfterSeconds) {
        if (std::function<void()> watched = std::move(_onWatched)) {
            watched();
        }
        Close();
        return;
    }
    ShowCountdown();
}

void HouseInterstitial::ShowCountdown() {
    if (!countdownText) {
        return;
    }
    const double left = closeAfterSeconds - (world().time().realtimeSinceStartup - _shownAt);
    // Rounded up, so 3.2 seconds left reads 4.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, left)));
    const std::string text = countdownCaption + " \xC2\xB7 " + std::to_string(seconds);
    if (countdownText->text != text) {
        countdownText->text = text;
    }
}

}  // namespace kolbrisk::ads
