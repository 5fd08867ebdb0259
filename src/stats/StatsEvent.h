// One usage event waiting to be sent: its name and its parameters, kept in the order they were
// given, which is the order they take on the wire.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kolbrisk::stats {

// Parameter names and values in insertion order.
using StatsParams = std::vector<std::pair<std::string, std::string>>;

struct StatsEvent {
    std::string Name;
    StatsParams Params;
};

}  // namespace kolbrisk::stats
