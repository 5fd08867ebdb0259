// Opening a link from the game in a new browser tab, cut off from the game's page: the opened
// page gets no handle on this one and no referrer. (With that, the browser tells the page
// nothing back, not even whether a pop-up blocker stopped it.)
#pragma once

#include <string>

namespace kolbrisk::engine {

class BrowserTab {
public:
    static void Open(const std::string& url);
};

}  // namespace kolbrisk::engine
