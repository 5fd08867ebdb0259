// Resident memory of running processes, read from /proc, for the attack report: the services'
// instances and the front (nginx's master with its workers).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace kolbrisk::attack {

// Resident set of `pid` in KiB; 0 when it is gone.
int64_t ResidentKiB(pid_t pid);
// Of `pid` and its direct children together.
int64_t ResidentKiBWithChildren(pid_t pid);
// Of every pid in `pids` together.
int64_t ResidentKiB(const std::vector<pid_t>& pids);

}  // namespace kolbrisk::attack
