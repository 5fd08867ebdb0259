// The advertising SDK's worker in its browser form: jobs as timers on the page's one thread.
#pragma once

#include "CheckSequence.h"

namespace kolbrisk::webchecks {

void AddAdSdkWorkerChecks(CheckSequence& sequence, CheckReport& report);

}  // namespace kolbrisk::webchecks
