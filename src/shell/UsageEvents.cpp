/*
 * Takes a usage event's name and parameters and discards both.
 */
#include "shell/UsageEvents.h"

namespace kolbrisk::shell {

void SendUsageEvent(std::string_view name, const EventParams& params) {
    (void)name;
    (void)params;
}

}  // namespace kolbrisk::shell
