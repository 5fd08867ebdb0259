// The advert-consent state as the menu reads it, from the root scene's consent service when it
// is there.
#pragma once

#include <string>

namespace kolbrisk::shell {

struct ConsentStatus {
    static bool ConsentDialogMustBeDisplayed();
    static bool CanLoadAd();
    static bool CanShowAdSettings();
    static std::string GetAdSettingsDescription();
};

}  // namespace kolbrisk::shell
