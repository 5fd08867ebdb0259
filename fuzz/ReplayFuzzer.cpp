// kolbrisk-replay's input, a file from anyone: reading it never crashes, and the moves it holds
// are played on the real board, legal or not, until the first one the board refuses.
#include <cstdint>
#include <string>
#include <string_view>

#include "scenes/Replay.h"

namespace {
// Enough turns to reach merges, advances and game over from short inputs, few enough to keep the
// fuzzer fast.
constexpr size_t MAX_MOVES = 200;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<kolbrisk::scenes::ReplayInput> input =
        kolbrisk::scenes::ParseReplayInput(text, error);
    if (!input) {
        return 0;
    }
    if (input->moves.size() > MAX_MOVES) {
        input->moves.resize(MAX_MOVES);
    }
    (void)kolbrisk::scenes::Replay(*input).result.dump();
    return 0;
}
