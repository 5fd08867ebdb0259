/*
 * Passes an empty callback, as nothing here needs the SDK's answer.
 */
#include "ads/AdmobAppProvider.h"

#include "ads/AdSdk.h"

namespace kolbrisk::ads {

void AdmobAppProvider::Initialize() {
    _sdk->Initialize([] {});
    Initialized = true;
}

}  // namespace kolbrisk::ads
