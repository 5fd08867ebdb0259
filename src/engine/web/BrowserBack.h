// The browser's back gesture: the page holds a history entry of its own while the game wants the
// gesture as its back key, and gives it up on the top-level screens so that back leaves the page.
#pragma once

namespace kolbrisk::engine {

class BrowserBack {
public:
    static void SetTrapped(bool trapped);
};

}  // namespace kolbrisk::engine
