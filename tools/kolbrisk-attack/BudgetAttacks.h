// Attacks on the store's size: one client filling it at the front's allowed rate with distinct
// legal games and with statistics, which the services' daily budget per client must stop.
#pragma once

#include "Attacks.h"

namespace kolbrisk::attack {

// One address sends the fresh games one by one, then statistics events, each until refused.
// Stored past the budget is wrong; so is a refusal before it, or a resent stored game refused.
AttackOutcome PastTheDailyBudget(const AttackContext& context);

}  // namespace kolbrisk::attack
