// The paths at which the services answer what the game asks, in one place for both.
#pragma once

#include <string_view>

namespace kolbrisk::protocol {

// A finished game's submission (PUT), answered with the global rank.
inline constexpr std::string_view ADD_SCORE_PATH = "/addscore/2/1";
// The privacy policy page the game links to.
inline constexpr std::string_view PRIVACY_POLICY_PATH = "/mobile_privacy_policy/kolbrisk";

}  // namespace kolbrisk::protocol
