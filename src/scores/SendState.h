// Where the submission of a finished game stands; read by the game-over panel every frame.
#pragma once

#include <cstdint>

namespace kolbrisk::scores {

enum class SendState : int32_t {
    Idle = 0,
    Prepared = 1,
    Sending = 2,
    Error = 3,
    Finished = 4,
};

}  // namespace kolbrisk::scores
