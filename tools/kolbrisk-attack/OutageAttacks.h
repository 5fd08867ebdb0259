// Attacks on the instances behind the front rather than through it: what an instance that hangs
// or dies may cost the honest player, who must be answered by the others as if nothing happened.
#pragma once

#include "Attacks.h"

namespace kolbrisk::attack {

// Stops one instance (SIGSTOP) for the attack's time, while ordinary requests keep coming from
// many addresses; every one must be answered within the game's time-out.
AttackOutcome HungInstance(const AttackContext& context);
// Thousands of connections from one address, each holding a head it never finishes, against a
// front started with a low limit of open files: the front must still take ordinary requests
// from other addresses rather than run out of file descriptors.
AttackOutcome PartialConnections(const AttackContext& context);
// Kills one instance (SIGKILL) each time it is back, as one that keeps failing would end, for at
// least the 20 restarts that once ended the front; the front must keep answering throughout.
AttackOutcome EndingInstance(const AttackContext& context);

}  // namespace kolbrisk::attack
