#include "ads/AdRequestBuilder.h"

#include <string>

#include "shell/Gdpr.h"

namespace kolbrisk::ads {

AdRequest AdRequestBuilder::Build() const {
    AdRequest request;
    for (std::string_view device : TEST_DEVICES) {
        request.testDevices.emplace_back(device);
    }
    if (!_gdpr->CanLoadPersonalizedAd) {
        // Built in place: assigning a literal here trips a false -Wrestrict in g++ 12.
        request.extras.emplace(std::string("npa"), std::string("1"));
    }
    return request;
}

}  // namespace kolbrisk::ads
