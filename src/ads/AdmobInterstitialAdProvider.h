// The interstitial unit's side of the advert facade: a fresh SDK unit for every load, whose
// events (on the SDK's thread) are only queued for the main thread, where they change the
// flags, back off after a failure and close the current show.
#pragma once

#include <memory>
#include <string>

#include "ads/AdRequestBuilder.h"
#include "ads/InterstitialAdStatus.h"

namespace kolbrisk::shell {
class Gdpr;
class MainThreadExecutor;
}  // namespace kolbrisk::shell

namespace kolbrisk::ads {

class AdProvider;
class AdSdk;
class InterstitialUnit;

class AdmobInterstitialAdProvider {
public:
    AdmobInterstitialAdProvider(AdProvider& adProvider, const shell::Gdpr& gdpr,
                                shell::MainThreadExecutor& executor, AdSdk& sdk,
                                std::string unitId);
    ~AdmobInterstitialAdProvider();

    bool IsLoaded = false;
    bool IsLoading = false;

    // Asks for an advert unless consent forbids it or one is loading or loaded.
    void Load();
    // Shows the loaded advert; without one the show closes on the next frame.
    std::shared_ptr<InterstitialAdStatus> Show();

    const std::string& UnitId() const { return _unitId; }

private:
    void OnLoaded(const std::shared_ptr<InterstitialUnit>& unit);
    void OnFailedToLoad(const std::shared_ptr<InterstitialUnit>& unit);
    void OnClosed();

    AdProvider* _adProvider;
    const shell::Gdpr* _gdpr;
    shell::MainThreadExecutor* _mainThreadExecutor;
    AdSdk* _sdk;
    AdRequestBuilder _adRequestBuilder;
    std::shared_ptr<InterstitialUnit> _unit;
    std::shared_ptr<InterstitialAdStatus> _currentAdStatus;
    std::string _unitId;
};

}  // namespace kolbrisk::ads
