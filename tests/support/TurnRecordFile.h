// The turn record kept in the repository (tests/data/turn-record.bin), read once per call.
#pragma once

#include <vector>

#include "verify/TurnRecord.h"

namespace kolbrisk::test {

// Every recorded game; empty when the file is missing or not a whole record, which the tests
// that use it then fail on.
std::vector<verify::RecordedGame> TurnRecordGames();

}  // namespace kolbrisk::test
