// Where the screen's components report usage events: the statistics client in the app, nothing
// in headless tools, a list in tests.
#pragma once

#include <functional>
#include <string>

#include "stats/StatsEvent.h"

namespace kolbrisk::game {

using UsageEventParameters = stats::StatsParams;
using UsageEventSink =
    std::function<void(const std::string& name, const UsageEventParameters& parameters)>;

}  // namespace kolbrisk::game
