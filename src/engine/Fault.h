// What the frame loop does with an exception that escapes a component, a routine, a wait or a
// click handler: the app logs it and plays on; tests and headless tools stop at it.
#pragma once

#include <stdexcept>

namespace kolbrisk::engine {

enum class FaultPolicy {
    // Log the fault and go on with the next step: a player's game outlives one failed part.
    LogAndCarryOn,
    // Throw it out of the frame as a WorldFault: the run ends where the fault happened, with its
    // message, instead of running on into a game that never ends its move.
    Stop,
};

// A fault the loop stopped at; its message is the line the loop would otherwise have logged.
class WorldFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kolbrisk::engine
