// engine::Http over the browser's fetch, against the services that serve this page.
#pragma once

#include <string>

#include "CheckSequence.h"
#include "engine/Http.h"

namespace kolbrisk::webchecks {

// `origin` is the page's own (the services); `closedPort` a loopback port nothing listens on.
// `http` is stepped once per frame by the caller and outlives the sequence.
void AddHttpChecks(CheckSequence& sequence, CheckReport& report, engine::Http& http,
                   const std::string& origin, int closedPort);

}  // namespace kolbrisk::webchecks
