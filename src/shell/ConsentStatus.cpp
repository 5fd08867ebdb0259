/*
 * Gives fixed answers without reading any state: no consent dialog, adverts may load, no advert
 * settings, and "Non-personalized" as the description.
 */
#include "shell/ConsentStatus.h"

namespace kolbrisk::shell {

bool ConsentStatus::ConsentDialogMustBeDisplayed() {
    return false;
}
bool ConsentStatus::CanLoadAd() {
    return true;
}
bool ConsentStatus::CanShowAdSettings() {
    return false;
}
std::string ConsentStatus::GetAdSettingsDescription() {
    return "Non-personalized";
}

}  // namespace kolbrisk::shell
