// The data folder's lasting copy in the page's IndexedDB.
#pragma once

#include "CheckSequence.h"

namespace kolbrisk::webchecks {

void AddBrowserStorageChecks(CheckSequence& sequence, CheckReport& report);

}  // namespace kolbrisk::webchecks
