// The advertising-consent decision, an app-wide service on the root node "Gdpr". It keeps the
// stored consent status, asks the location service whether the device is in the consent region
// when nothing is settled, and derives what the rest of the app reads: must the consent dialog
// be shown, may adverts be loaded, may they be personalised. The consent dialog calls
// ChoosePersonalized() or ChooseNonPersonalized() and nothing else.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "shell/AdsStatus.h"
#include "shell/GdprLocation.h"

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::shell {

class Gdpr : public engine::Component {
public:
    static constexpr const char* NODE_NAME = "Gdpr";
    static constexpr const char* PATH = "/isg";
    static constexpr double LOCATION_TIMEOUT_SECONDS = 2;

    // `locationUrl` is the location service's base address, without a trailing "/".
    explicit Gdpr(std::string locationUrl = {});

    static Gdpr& Get();

    // Loads the stored status; asks the location service unless consent is already settled.
    void Awake() override;

    void Load();
    void Save();
    // The player's choice in the consent dialog: stored and applied at once.
    void ChoosePersonalized();
    void ChooseNonPersonalized();
    // Derives the flags from the status and reports a settled status.
    void HandleStatus();
    // Whether the settings may offer to change a choice the player made.
    bool CanShowAdSettings() const;
    std::string GetAdSettingsDescription() const;

    // The verdict of an answer body; none stands for a failed request.
    static shell::GdprLocation LocationFromAnswer(const std::optional<std::string>& body);
    // The status after a location answer: only a verdict can settle an unknown status, and only
    // "in the region" moves a player once found outside it; no answer counts as in the region.
    static shell::AdsStatus StatusAfterLocation(shell::AdsStatus status,
                                                shell::GdprLocation location);

    shell::GdprLocation GdprLocation = shell::GdprLocation::NONE;
    shell::AdsStatus AdsStatus = shell::AdsStatus::UNKNOWN;
    bool ConsentDialogMustBeDisplayed = false;
    bool CanLoadAd = false;
    // When false, every advert request asks for non-personalised adverts.
    bool CanLoadPersonalizedAd = false;

private:
    engine::Routine FetchLocation();
    void Choose(shell::AdsStatus status);
    void SendEvent(const char* name);

    std::string _locationUrl;
    engine::Ref<stats::StatsSender> _statsSender;
};

}  // namespace kolbrisk::shell
