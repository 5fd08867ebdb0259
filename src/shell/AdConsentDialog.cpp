#include "shell/AdConsentDialog.h"

#include "engine/Platform.h"
#include "engine/World.h"
#include "shell/AboutPanel.h"
#include "shell/Gdpr.h"
#include "stats/StatsSender.h"

namespace kolbrisk::shell {

void AdConsentDialog::Awake() {
    BaseDialog::Awake();
    _gdpr = &Gdpr::Get();
    _statsSender = stats::StatsSender::Find();
}

// The event goes first: the choice itself reports the new status.
void AdConsentDialog::OnYesClick() {
    if (_statsSender) {
        _statsSender->Event("ad_consent_p");
    }
    _gdpr->ChoosePersonalized();
    Close();
}

void AdConsentDialog::OnNoClick() {
    if (_statsSender) {
        _statsSender->Event("ad_consent_np");
    }
    _gdpr->ChooseNonPersonalized();
    Close();
}

void AdConsentDialog::OnBack() {
    if (!_gdpr->ConsentDialogMustBeDisplayed) {
        Close();
    }
}

void AdConsentDialog::ClickedLink(std::string_view linkId) {
    const char* event = nullptr;
    if (linkId == "google_policy") {
        world().platform().OpenUrl(partnerPolicyUrl);
        event = "ad_consent_policy_google";
    } else if (linkId == "kolbrisk_policy") {
        world().platform().OpenUrl(PolicyUrl());
        event = "ad_consent_policy_kolbrisk";
    }
    // An unknown id leaves `event` null, so nothing is opened or counted.
    if (event && _statsSender) {
        _statsSender->Event(event);
    }
}

std::string AdConsentDialog::PolicyUrl() const {
    // Joined as they stand, with no "/" put between the two.
    return siteUrl + std::string(AboutPanel::POLICY_PATH);
}

}  // namespace kolbrisk::shell
