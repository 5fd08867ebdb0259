// Builds every advert request: the test devices, and non-personalised adverts unless the
// player's consent allows personalised ones.
#pragma once

#include <array>
#include <string_view>

#include "ads/AdRequest.h"

namespace kolbrisk::shell {
class Gdpr;
}

namespace kolbrisk::ads {

class AdRequestBuilder {
public:
    // Development devices that must only ever get test adverts.
    static constexpr std::array<std::string_view, 3> TEST_DEVICES = {
        "3F2A9C41D07E4B8A95C6E1D2B7480A6F",
        "A8C05E7D193B4F62AE0D8B71C4F5392E",
        "5D7E1B90C6A24F38B2E9D0A7F1C86B43",
    };

    explicit AdRequestBuilder(const shell::Gdpr& gdpr) : _gdpr(&gdpr) {}

    AdRequest Build() const;

private:
    const shell::Gdpr* _gdpr;
};

}  // namespace kolbrisk::ads
