// Starts the advertising SDK once per run.
#pragma once

namespace kolbrisk::ads {

class AdSdk;

class AdmobAppProvider {
public:
    explicit AdmobAppProvider(AdSdk& sdk) : _sdk(&sdk) {}

    // Marks the SDK initialised at once; its completion is not waited for.
    void Initialize();
    bool Initialized = false;

private:
    AdSdk* _sdk;
};

}  // namespace kolbrisk::ads
