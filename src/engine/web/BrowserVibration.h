// The phone's vibration motor as the browser offers it (navigator.vibrate); browsers without
// one, or that refuse it before the page has been touched, simply do nothing.
#pragma once

namespace kolbrisk::engine {

class BrowserVibration {
public:
    static void Vibrate(int milliseconds);
};

}  // namespace kolbrisk::engine
