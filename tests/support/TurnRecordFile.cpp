#include "support/TurnRecordFile.h"

#include <fstream>
#include <sstream>
#include <string>

namespace kolbrisk::test {

std::vector<verify::RecordedGame> TurnRecordGames() {
    std::ifstream file(std::string(KOLBRISK_SOURCE_DIR) + "/tests/data/turn-record.bin",
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return verify::ReadTurnRecord(bytes.str()).value_or(std::vector<verify::RecordedGame>{});
}

}  // namespace kolbrisk::test
