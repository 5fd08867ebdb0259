// The game's facade over the advertising SDK, on the root object "AdProvider": it starts the
// SDK once the player's consent allows adverts, loads adverts with a back-off after failures,
// blocks play and mutes the game while an advert covers the screen, and keeps the SDK's
// answers, which arrive on another thread, to the main loop.
#pragma once

#include <memory>
#include <string>

#include "ads/InterstitialAdStatus.h"
#include "ads/RewardedAdStatus.h"
#include "engine/Component.h"

namespace kolbrisk::shell {
class AudioController;
class GameEngine;
class Gdpr;
}  // namespace kolbrisk::shell

namespace kolbrisk::ads {

class AdmobAppProvider;
class AdmobInterstitialAdProvider;
class AdmobRewardedAdProvider;
class RewardedListener;

class AdProvider : public engine::Component {
public:
    static constexpr const char* NODE_NAME = "AdProvider";
    // Seconds from the SDK's start until the first load.
    static constexpr float LOADING_DELAY = 0.5f;
    // The back-off after the first, the second and every further failed load in a row.
    static float RetryDelay(int failuresBefore);

    static AdProvider& Get();

    // Scene value: the advertising network's interstitial unit (publisher id "/" unit number).
    std::string interstitialUnitId;
    std::string rewardedUnitId;

    AdProvider();
    ~AdProvider() override;

    bool InterstitialAdIsLoaded() const;
    bool InterstitialAdIsLoading() const;
    bool RewardedAdIsLoaded() const;
    bool RewardedAdIsLoading() const;

    void LoadInterstitialAd();
    void LoadRewardedAd();
    std::shared_ptr<InterstitialAdStatus> ShowInterstitialAd();
    std::shared_ptr<RewardedAdStatus> ShowRewardedAd(RewardedListener* listener);

    // On the main thread, from the providers.
    void OnInterstitialAdClosed();
    void OnRewardedAdClosed();
    void InterstitialAdFailedToLoad();
    void RewardedAdFailedToLoad();

    bool SdkInitialized() const;
    float InterstitialRetryAfter() const { return _interstitialRetryAfter; }
    float RewardedRetryAfter() const { return _rewardedRetryAfter; }
    float TimeSinceStart() const { return _timeSinceStart; }
    AdmobRewardedAdProvider& RewardedProvider() { return *_admobRewardedAdProvider; }

    void Awake() override;
    void Update() override;

private:
    void BlockAndMute();
    void UnblockAndUnmute();

    shell::GameEngine* _gameEngine = nullptr;
    shell::Gdpr* _gdpr = nullptr;
    shell::AudioController* _audioController = nullptr;
    std::unique_ptr<AdmobAppProvider> _admobAppProvider;
    std::unique_ptr<AdmobInterstitialAdProvider> _admobInterstitialAdProvider;
    std::unique_ptr<AdmobRewardedAdProvider> _admobRewardedAdProvider;
    float _timeSinceStart = 0;
    float _delayLoadingUntil = 0;
    int _interstitialRetryCount = 0;
    int _rewardedRetryCount = 0;
    float _interstitialRetryAfter = 0;
    float _rewardedRetryAfter = 0;
};

}  // namespace kolbrisk::ads
