// Usage events of the shell, sent through the statistics client of the root scene. Headless
// tools and tests may run without one; the events are then dropped.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolbrisk::shell {

// Event parameters in wire order.
using EventParams = std::vector<std::pair<std::string, std::string>>;

void SendUsageEvent(std::string_view name, const EventParams& params = {});

}  // namespace kolbrisk::shell
