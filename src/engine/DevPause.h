// Asks an attached debugger to stop here, the way development facilities (the solver's checks)
// flag a state worth looking at. Without a debugger nothing happens and the game plays on.
#pragma once

#include <functional>

namespace kolbrisk::engine {

// Stops in an attached debugger, if any; otherwise returns at once.
void RequestDevPause();

// Replaces what a pause request does; an empty function restores the debugger stop. Returns the
// old handler. Tests count requests with it.
using DevPauseHandler = std::function<void()>;
DevPauseHandler SetDevPauseHandler(DevPauseHandler handler);

}  // namespace kolbrisk::engine
