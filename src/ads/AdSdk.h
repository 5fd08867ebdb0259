// The advertising SDK of this build: a small stand-in of our own with the interface a real one
// offers (initialise with a callback; interstitial units that load with a request, report
// loaded / failed / closed on the SDK's own thread, show and are destroyed). Its advert is a
// full-screen house card of the game. How loads turn out is a setting, so every path of the
// game's side can be driven: by default they succeed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdRequest.h"
#include "ads/AdSdkWorker.h"
#include "engine/Component.h"
#include "engine/Node.h"

namespace kolbrisk::ads {

class HouseInterstitial;
class InterstitialUnit;
class RewardedUnit;

enum class AdLoadOutcome {
    Succeed,  // loaded after `loadSeconds`
    Fail,     // failed to load after `loadSeconds`
    Delay,    // loaded after `delayedLoadSeconds`, to try the game's waits
};

// On the root object "AdSdk". Main-thread calls only, except what InterstitialUnit allows.
class AdSdk : public engine::Component {
public:
    static constexpr const char* NODE_NAME = "AdSdk";
    static AdSdk& Get();

    // Settings.
    AdLoadOutcome loadOutcome = AdLoadOutcome::Succeed;
    double loadSeconds = 0;  // real seconds a load takes
    double delayedLoadSeconds = 4;
    engine::Ref<HouseInterstitial> houseInterstitial;
    engine::Ref<HouseInterstitial> houseRewarded;

    // `onInitialized` is called on the SDK's thread.
    void Initialize(std::function<void()> onInitialized);
    std::shared_ptr<InterstitialUnit> CreateInterstitial(const std::string& unitId);
    std::shared_ptr<RewardedUnit> CreateRewarded(const std::string& unitId);

    bool Initialized() const { return _initializeCalls > 0; }
    int InitializeCalls() const { return _initializeCalls; }
    // Every load request so far, oldest first.
    const std::vector<AdRequest>& Requests() const { return _requests; }
    // Waits (real time, at most `timeoutSeconds`) until every answer that is due has been
    // given; a load still taking its time does not count.
    bool WaitUntilIdle(double timeoutSeconds = 5) { return _worker.WaitUntilIdle(timeoutSeconds); }

    void OnDestroy() override;

private:
    friend class InterstitialUnit;
    friend class RewardedUnit;
    void Load(std::shared_ptr<InterstitialUnit> unit, const AdRequest& request);
    void Show(std::shared_ptr<InterstitialUnit> unit);
    void ShowRewarded(std::shared_ptr<RewardedUnit> unit);

    int _initializeCalls = 0;
    std::vector<AdRequest> _requests;
    AdSdkWorker _worker;
};

}  // namespace kolbrisk::ads
