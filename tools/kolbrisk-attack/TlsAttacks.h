// Attacks on the front's TLS side, which cost it work before any HTTP limit can see a request.
#pragma once

#include "Attacks.h"

namespace kolbrisk::attack {

// One address opening full TLS handshakes as fast as it can, each closed at once, while new
// honest clients fetch a page over HTTPS: their median time under the flood must stay under
// twice their median before it.
AttackOutcome HandshakeFlood(const AttackContext& context);

}  // namespace kolbrisk::attack
