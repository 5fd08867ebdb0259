// One interstitial unit of the stand-in advertising SDK: created for a unit identifier, loaded
// with a request, shown, destroyed. Its three events (loaded, failed to load, closed) are called
// on the SDK's own thread, never on the caller's.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ads/AdRequest.h"

namespace kolbrisk::ads {

class AdSdk;

class InterstitialUnit : public std::enable_shared_from_this<InterstitialUnit> {
public:
    using Handler = std::function<void()>;
    using FailHandler = std::function<void(const std::string& error)>;

    InterstitialUnit(AdSdk& sdk, std::string unitId);
    virtual ~InterstitialUnit() = default;

    const std::string& UnitId() const { return _unitId; }
    // Handlers run on the SDK's thread; set them before loading.
    void SetHandlers(Handler loaded, FailHandler failedToLoad, Handler closed);
    void LoadAd(const AdRequest& request);
    // Callable from any thread.
    bool IsLoaded() const { return _loaded; }
    // Covers the screen with the advert; a unit that is not loaded shows nothing.
    void Show();
    // No handler is called once this returns, except one that had already started.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    // The SDK's side, on its thread.
    void ReportLoaded();
    void ReportFailedToLoad(const std::string& error);
    void ReportClosed();

protected:
    // Puts the loaded advert on screen; a rewarded unit shows its own card.
    virtual void Present();
    AdSdk& Sdk() const { return *_sdk; }

private:
    AdSdk* _sdk;
    std::string _unitId;
    std::atomic<bool> _loaded = false;
    std::atomic<bool> _destroyed = false;
    std::mutex _handlersLock;
    Handler _onLoaded;
    FailHandler _onFailedToLoad;
    Handler _onClosed;
};

}  // namespace kolbrisk::ads
