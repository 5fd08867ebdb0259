// The consent status: its start-up, the location request and the flags derived from it.
#include "shell/Gdpr.h"

#include <utility>

#include "engine/Http.h"
#include "engine/Prefs.h"
#include "engine/Service.h"
#include "engine/World.h"
#include "shell/PrefsManager.h"
#include "stats/StatsSender.h"

namespace kolbrisk::shell {

Gdpr::Gdpr(std::string locationUrl) : _locationUrl(std::move(locationUrl)) {}

Gdpr& Gdpr::Get() {
    return engine::GetService<Gdpr>(NODE_NAME);
}

void Gdpr::Awake() {
    // May find no sender; SendEvent then drops the event.
    _statsSender = stats::StatsSender::Find();
    GdprLocation = shell::GdprLocation::NONE;
    AdsStatus = shell::AdsStatus::UNKNOWN;
    CanLoadAd = false;
    CanLoadPersonalizedAd = false;
    Load();
    // These three statuses need no location, so GdprLocation stays NONE. UNKNOWN and NOT_GDPR are
    // asked about at every start, and until the answer arrives both advert flags stay false, even
    // for a stored NOT_GDPR.
    if (AdsStatus == shell::AdsStatus::GDPR || AdsStatus == shell::AdsStatus::GDPR_PERSONALIZED ||
        AdsStatus == shell::AdsStatus::GDPR_NONPERSONALIZED) {
        HandleStatus();
        return;
    }
    StartRoutine(FetchLocation());
}

void Gdpr::Load() {
    const int stored = PrefsManager(world().prefs()).GetAdsStatus();
    // A value the app never writes can only come from a damaged file; like a missing one it
    // reads as unknown, so the status is settled again instead of blocking adverts and the
    // dialog for good.
    const bool known = stored >= static_cast<int>(shell::AdsStatus::UNKNOWN) &&
                       stored <= static_cast<int>(shell::AdsStatus::GDPR_NONPERSONALIZED);
    AdsStatus = known ? static_cast<shell::AdsStatus>(stored) : shell::AdsStatus::UNKNOWN;
}

void Gdpr::Save() {
    PrefsManager(world().prefs()).SetAdsStatus(static_cast<int>(AdsStatus));
}

void Gdpr::ChoosePersonalized() {
    Choose(shell::AdsStatus::GDPR_PERSONALIZED);
}

void Gdpr::ChooseNonPersonalized() {
    Choose(shell::AdsStatus::GDPR_NONPERSONALIZED);
}

// Shared by both choices: the status is stored first, then HandleStatus turns it into flags, which
// also takes down the demand for the dialog because the status is no longer GDPR.
void Gdpr::Choose(shell::AdsStatus status) {
    AdsStatus = status;
    Save();
    HandleStatus();
}

void Gdpr::HandleStatus() {
    // Worked out anew on each call, for every status, so a flag raised earlier cannot outlast the
    // status that raised it.
    ConsentDialogMustBeDisplayed = AdsStatus == shell::AdsStatus::GDPR;
    switch (AdsStatus) {
        case shell::AdsStatus::NOT_GDPR:
            CanLoadAd = true;
            CanLoadPersonalizedAd = true;
            SendEvent("ad_ng");
            break;
        case shell::AdsStatus::GDPR_PERSONALIZED:
            CanLoadAd = true;
            CanLoadPersonalizedAd = true;
            SendEvent("ad_p");
            break;
        case shell::AdsStatus::GDPR_NONPERSONALIZED:
            CanLoadAd = true;
            CanLoadPersonalizedAd = false;
            SendEvent("ad_np");
            break;
        // Neither status is a decision yet, so loading is blocked and no event is sent.
        case shell::AdsStatus::UNKNOWN:
        case shell::AdsStatus::GDPR:
            CanLoadAd = false;
            break;
    }
}

bool Gdpr::CanShowAdSettings() const {
    return AdsStatus == shell::AdsStatus::GDPR_PERSONALIZED ||
           AdsStatus == shell::AdsStatus::GDPR_NONPERSONALIZED;
}

// Every status except GDPR_PERSONALIZED reads as "Non-personalized", UNKNOWN included, so the text
// describes a choice only while CanShowAdSettings() is true.
std::string Gdpr::GetAdSettingsDescription() const {
    return AdsStatus == shell::AdsStatus::GDPR_PERSONALIZED ? "Personalized" : "Non-personalized";
}

shell::GdprLocation Gdpr::LocationFromAnswer(const std::optional<std::string>& body) {
    // Exact: no trimming, no case folding.
    if (body == "Y") {
        return shell::GdprLocation::YES;
    }
    if (body == "N") {
        return shell::GdprLocation::NO;
    }
    if (body == "U") {
        return shell::GdprLocation::UNKNOWN;
    }
    return shell::GdprLocation::ERROR;
}

// The same failure has two outcomes: with ERROR, UNKNOWN becomes GDPR and the dialog is due, while
// NOT_GDPR stays and adverts can load.
shell::AdsStatus Gdpr::StatusAfterLocation(shell::AdsStatus status, shell::GdprLocation location) {
    if (status == shell::AdsStatus::NOT_GDPR) {
        return location == shell::GdprLocation::YES ? shell::AdsStatus::GDPR : status;
    }
    if (status == shell::AdsStatus::UNKNOWN) {
        return location == shell::GdprLocation::NO ? shell::AdsStatus::NOT_GDPR
                                                   : shell::AdsStatus::GDPR;
    }
    // A choice made while the request was under way is kept, because FetchLocation passes in the
    // status as it stands after the wait.
    return status;
}

engine::Routine Gdpr::FetchLocation() {
    GdprLocation = shell::GdprLocation::FETCHING;
    // Stays empty without HTTP or after a failed request, so those cases take the same path below
    // as an answer.
    std::optional<std::string> body;
    if (engine::Http* http = world().http) {
        engine::HttpRequestHandle request =
            http->Get(_locationUrl + PATH, LOCATION_TIMEOUT_SECONDS);
        engine::WaitUntil done{[request] { return request->IsDone(); }};
        co_await done;
        if (request->Succeeded()) {
            body = request->Text();
        }
    }
    GdprLocation = LocationFromAnswer(body);
    AdsStatus = StatusAfterLocation(AdsStatus, GdprLocation);
    // The outcome is stored even when no answer came. An UNKNOWN that became GDPR is therefore
    // found by Awake at the next start, which shows the dialog again without another request.
    Save();
    HandleStatus();
}

void Gdpr::SendEvent(const char* name) {
    if (_statsSender) {
        _statsSender->Event(name);
    }
}

}  // namespace kolbrisk::shell
