// The advertising-consent dialog: the player accepts personalised adverts or declines them
// (then adverts are non-personalised), and may read the advertising partner's and the game's
// privacy pages through the two links of its text.
#pragma once

#include <string>
#include <string_view>

#include "engine/Node.h"
#include "shell/BaseDialog.h"

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::shell {

class Gdpr;

class AdConsentDialog : public BaseDialog {
public:
    // Scene values.
    std::string partnerPolicyUrl;  // how the advertising partner uses data from partner sites
    std::string siteUrl;           // the maker's web site, no trailing "/"

    void Awake() override;

    // Reopened from the settings, the question already has an answer, which back keeps; asked
    // for the first time it waits for one.
    void OnBack() override;

    void OnYesClick();
    void OnNoClick();
    // "google_policy" or "kolbrisk_policy"; other ids do nothing.
    void ClickedLink(std::string_view linkId);

    std::string PolicyUrl() const;

private:
    Gdpr* _gdpr = nullptr;
    engine::Ref<stats::StatsSender> _statsSender;
};

}  // namespace kolbrisk::shell
