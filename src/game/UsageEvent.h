// A usage event as the statistics client takes it: a name and its text parameters, in order.
// Components that report events hold a sink; without one (headless tools) nothing is sent.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kolbrisk::game {

using UsageEventParameters = std::vector<std::pair<std::string, std::string>>;
using UsageEventSink =
    std::function<void(const std::string& name, const UsageEventParameters& parameters)>;

}  // namespace kolbrisk::game
