// Counts the heap allocations made on the calling thread, to check that code meant to run
// without allocating does. Only the test programs that measure it link the counting operators.
#pragma once

#include <cstdint>

namespace kolbrisk::test {

// Allocations through operator new on this thread since the program started.
int64_t AllocationsOnThisThread();

}  // namespace kolbrisk::test
