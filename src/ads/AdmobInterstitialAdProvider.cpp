/*
 * Takes an interstitial from load to close. Load creates a unit whose handlers queue OnLoaded,
 * OnFailedToLoad or OnClosed through the executor, so the flags and the status change on the main
 * thread. Show hands its caller a status object that OnClosed later sets to CLOSED, and OnClosed
 * also tells AdProvider to lift its block.
 */
#include "ads/AdmobInterstitialAdProvider.h"

#include "ads/AdProvider.h"
#include "ads/AdSdk.h"
#include "ads/InterstitialUnit.h"
#include "shell/Gdpr.h"
#include "shell/MainThreadExecutor.h"

namespace kolbrisk::ads {

AdmobInterstitialAdProvider::AdmobInterstitialAdProvider(AdProvider& adProvider,
                                                         const shell::Gdpr& gdpr,
                                                         shell::MainThreadExecutor& executor,
                                                         AdSdk& sdk, std::string unitId)
    : _adProvider(&adProvider),
      _gdpr(&gdpr),
      _mainThreadExecutor(&executor),
      _sdk(&sdk),
      _adRequestBuilder(gdpr),
      _unitId(std::move(unitId)) {}

AdmobInterstitialAdProvider::~AdmobInterstitialAdProvider() {
    if (_unit) {
        _unit->Destroy();
    }
}

void AdmobInterstitialAdProvider::Load() {
    if (!_gdpr->CanLoadAd || IsLoading || IsLoaded) {
        return;
    }
    // A fresh unit replaces the old one, and an advert still on screen would never report
    // its close.
    if (_currentAdStatus && _currentAdStatus->Status == InterstitialAdStatusEnum::SHOWING) {
        return;
    }
    if (_unit) {
        _unit->Destroy();
    }
    _unit = _sdk->CreateInterstitial(_unitId);
    // The handlers run on the SDK's thread: they only queue. Each remembers its unit, so an
    // answer for a unit replaced since is not taken for the current one.
    const std::weak_ptr<InterstitialUnit> unit = _unit;
    shell::MainThreadExecutor* executor = _mainThreadExecutor;
    _unit->SetHandlers(
        [this, executor, unit] { executor->RunLater([this, unit] { OnLoaded(unit.lock()); }); },
        [this, executor, unit](const std::string&) {
            executor->RunLater([this, unit] { OnFailedToLoad(unit.lock()); });
        },
        [this, executor] { executor->RunLater([this] { OnClosed(); }); });
    // Raised before the request goes out, so a second Load is refused until an answer clears it.
    IsLoading = true;
    _unit->LoadAd(_adRequestBuilder.Build());
}

std::shared_ptr<InterstitialAdStatus> AdmobInterstitialAdProvider::Show() {
    // Created before the unit shows, so that OnClosed finds the status of this show and not of the
    // one before.
    _currentAdStatus = std::make_shared<InterstitialAdStatus>();
    if (_unit && _unit->IsLoaded()) {
        _unit->Show();
    } else {
        // Queued, not called directly: AdProvider has already blocked play, and the caller gets
        // its status before the close is handled.
        _mainThreadExecutor->RunLater([this] { OnClosed(); });
    }
    // The advert is used up, so a later Load is no longer refused as already loaded.
    IsLoaded = false;
    return _currentAdStatus;
}

void AdmobInterstitialAdProvider::OnLoaded(const std::shared_ptr<InterstitialUnit>& unit) {
    // A unit that is gone arrives as null, and one that has been replaced differs from _unit;
    // neither may touch the flags of the current load.
    if (!unit || unit != _unit) {
        return;
    }
    IsLoaded = true;
    IsLoading = false;
}

void AdmobInterstitialAdProvider::OnFailedToLoad(const std::shared_ptr<InterstitialUnit>& unit) {
    if (!unit || unit != _unit) {
        return;
    }
    // With both flags down, Load would accept a new request at once; the retry time that
    // AdProvider sets next is what holds it back.
    IsLoading = false;
    _adProvider->InterstitialAdFailedToLoad();
}

void AdmobInterstitialAdProvider::OnClosed() {
    if (_currentAdStatus) {
        _currentAdStatus->Status = InterstitialAdStatusEnum::CLOSED;
    }
    _adProvider->OnInterstitialAdClosed();
}

}  // namespace kolbrisk::ads
