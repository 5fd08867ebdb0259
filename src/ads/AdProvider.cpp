/*
 * Gates advert loads by time and wraps each show in a blocked, muted game. Update stamps the clock
 * that the loads and the back-off compare against, and starts the SDK once consent is given. A
 * load asked for too early returns silently, so callers can simply ask again. A show blocks play
 * before it reaches its provider, and that provider's close callback lifts the block. Awake has to
 * run first, because it creates the providers that the queries, loads and shows dereference.
 */
#include "ads/AdProvider.h"

#include "ads/AdSdk.h"
#include "ads/AdmobAppProvider.h"
#include "ads/AdmobInterstitialAdProvider.h"
#include "ads/AdmobRewardedAdProvider.h"
#include "engine/Service.h"
#include "engine/World.h"
#include "shell/AudioController.h"
#include "shell/GameEngine.h"
#include "shell/Gdpr.h"
#include "shell/MainThreadExecutor.h"

namespace kolbrisk::ads {

AdProvider& AdProvider::Get() {
    return engine::GetService<AdProvider>(NODE_NAME);
}

AdProvider::AdProvider() = default;
AdProvider::~AdProvider() = default;

float AdProvider::RetryDelay(int failuresBefore) {
    // The argument counts earlier failures, not the current one: 0 gives 60 seconds, 1 gives 300,
    // and 2 or more give 600.
    if (failuresBefore <= 0) {
        return 60;
    }
    return failuresBefore == 1 ? 300 : 600;
}

void AdProvider::Awake() {
    _gameEngine = &shell::GameEngine::Get();
    _gdpr = &shell::Gdpr::Get();
    _audioController = &shell::AudioController::Get();
    shell::MainThreadExecutor& executor = shell::MainThreadExecutor::Get();
    AdSdk& sdk = AdSdk::Get();
    _admobAppProvider = std::make_unique<AdmobAppProvider>(sdk);
    _admobInterstitialAdProvider = std::make_unique<AdmobInterstitialAdProvider>(
        *this, *_gdpr, executor, sdk, interstitialUnitId);
    _admobRewardedAdProvider = std::make_unique<AdmobRewardedAdProvider>(*this, *_gdpr, executor,
                                                                        sdk, rewardedUnitId);
}

void AdProvider::Update() {
    // Read once per frame, so the gates and the back-off work with the time of the last Update,
    // not of the call.
    _timeSinceStart = static_cast<float>(world().time().realtimeSinceStartup);
    if (!_admobAppProvider->Initialized && _gdpr->CanLoadAd) {
        _admobAppProvider->Initialize();
        // With the SDK started at 12 s, both kinds of load are refused until 12.5 s.
        _delayLoadingUntil = _timeSinceStart + LOADING_DELAY;
    }
}

bool AdProvider::SdkInitialized() const {
    return _admobAppProvider->Initialized;
}

bool AdProvider::InterstitialAdIsLoaded() const {
    return _admobInterstitialAdProvider->IsLoaded;
}

bool AdProvider::InterstitialAdIsLoading() const {
    return _admobInterstitialAdProvider->IsLoading;
}

bool AdProvider::RewardedAdIsLoaded() const {
    return _admobRewardedAdProvider->IsLoaded;
}

bool AdProvider::RewardedAdIsLoading() const {
    return _admobRewardedAdProvider->IsLoading;
}

void AdProvider::LoadInterstitialAd() {
    if (!_admobAppProvider->Initialized || _timeSinceStart < _delayLoadingUntil ||
        _timeSinceStart < _interstitialRetryAfter) {
        return;
    }
    _admobInterstitialAdProvider->Load();
}

void AdProvider::LoadRewardedAd() {
    if (!_admobAppProvider->Initialized || _timeSinceStart < _delayLoadingUntil ||
        _timeSinceStart < _rewardedRetryAfter) {
        return;
    }
    _admobRewardedAdProvider->Load();
}

std::shared_ptr<InterstitialAdStatus> AdProvider::ShowInterstitialAd() {
    // Showing ends the run of failures, so the next failed load waits 60 seconds again. A
    // successful load by itself leaves the count alone.
    _interstitialRetryCount = 0;
    BlockAndMute();
    return _admobInterstitialAdProvider->Show();
}

std::shared_ptr<RewardedAdStatus> AdProvider::ShowRewardedAd(RewardedListener* listener) {
    _rewardedRetryCount = 0;
    BlockAndMute();
    return _admobRewardedAdProvider->Show(listener);
}

void AdProvider::OnInterstitialAdClosed() {
    UnblockAndUnmute();
}

void AdProvider::OnRewardedAdClosed() {
    UnblockAndUnmute();
}

void AdProvider::InterstitialAdFailedToLoad() {
    // The count is read before it is raised: a first failure at 100 s blocks loads until 160 s,
    // and a second at 170 s until 170 + 300 = 470 s.
    _interstitialRetryAfter = _timeSinceStart + RetryDelay(_interstitialRetryCount);
    ++_interstitialRetryCount;
}

void AdProvider::RewardedAdFailedToLoad() {
    _rewardedRetryAfter = _timeSinceStart + RetryDelay(_rewardedRetryCount);
    ++_rewardedRetryCount;
}

void AdProvider::BlockAndMute() {
    _gameEngine->GamePlayBlocked = true;
    _audioController->Mute();
}

void AdProvider::UnblockAndUnmute() {
    _gameEngine->GamePlayBlocked = false;
    _audioController->UnMute();
}

}  // namespace kolbrisk::ads
