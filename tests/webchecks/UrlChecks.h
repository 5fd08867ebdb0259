// Which addresses the game may talk to, decided by the browser's own URL parser.
#pragma once

#include "CheckReport.h"

namespace kolbrisk::webchecks {

void RunUrlChecks(CheckReport& report);

}  // namespace kolbrisk::webchecks
