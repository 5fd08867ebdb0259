/*
 * Tracks whether one advert unit is loaded or destroyed and passes the SDK's reports on to the
 * handlers. LoadAd() and Show() hand the unit to the SDK, which answers later through the Report
 * methods. The lock guards the handlers, while the two flags are atomic and can be read without
 * it.
 */
#include "ads/InterstitialUnit.h"

#include "ads/AdSdk.h"

namespace kolbrisk::ads {

InterstitialUnit::InterstitialUnit(AdSdk& sdk, std::string unitId)
    : _sdk(&sdk), _unitId(std::move(unitId)) {}

void InterstitialUnit::SetHandlers(Handler loaded, FailHandler failedToLoad, Handler closed) {
    std::lock_guard lock(_handlersLock);
    _onLoaded = std::move(loaded);
    _onFailedToLoad = std::move(failedToLoad);
    _onClosed = std::move(closed);
}

void InterstitialUnit::LoadAd(const AdRequest& request) {
    if (_destroyed) {
        return;
    }
    // Cleared before the request goes out, so that a quick report from the SDK's thread is not
    // overwritten.
    _loaded = false;
    // shared_from_this() needs the unit to be owned by a shared_ptr already.
    _sdk->Load(shared_from_this(), request);
}

void InterstitialUnit::Show() {
    if (_destroyed || !_loaded) {
        return;
    }
    _loaded = false;  // an advert is shown once
    Present();
}

void InterstitialUnit::Present() {
    _sdk->Show(shared_from_this());
}

void InterstitialUnit::Destroy() {
    std::lock_guard lock(_handlersLock);
    _destroyed = true;
    _loaded = false;
    _onLoaded = nullptr;
    _onFailedToLoad = nullptr;
    _onClosed = nullptr;
}

// Each report copies its handler under the lock and calls it without, so a handler may reach
// the unit again.
void InterstitialUnit::ReportLoaded() {
    Handler handler;
    {
        std::lock_guard lock(_handlersLock);
        // A load that finishes after Destroy() must not mark the unit loaded again.
        if (_destroyed) {
            return;
        }
        _loaded = true;
        handler = _onLoaded;
    }
    if (handler) {
        handler();
    }
}

void InterstitialUnit::ReportFailedToLoad(const std::string& error) {
    FailHandler handler;
    {
        std::lock_guard lock(_handlersLock);
        handler = _onFailedToLoad;
    }
    if (handler) {
        handler(error);
    }
}

void InterstitialUnit::ReportClosed() {
    Handler handler;
    {
        std::lock_guard lock(_handlersLock);
        handler = _onClosed;
    }
    if (handler) {
        handler();
    }
}

}  // namespace kolbrisk::ads
