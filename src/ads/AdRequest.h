// What an advert load asks the advertising SDK for: the devices that must only get test adverts
// and the extra parameters (such as "npa" = "1" for non-personalised adverts).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kolbrisk::ads {

struct AdRequest {
    std::vector<std::string> testDevices;
    std::map<std::string, std::string> extras;
};

}  // namespace kolbrisk::ads
