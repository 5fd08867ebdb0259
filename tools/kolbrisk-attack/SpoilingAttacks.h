// Attacks that try to spoil what the front answers other clients: each one's own request is
// followed at once by an ordinary one from another address, which must get what it always gets.
#pragma once

#include "Attacks.h"

namespace kolbrisk::attack {

// GET and HEAD with a body (declared or chunked), whose unread bytes must never become the
// start of the next request on a connection the front keeps open to a service.
AttackOutcome BodiesOnBodilessMethods(const AttackContext& context);
// Page paths spelled in ways that name the same file (`//kolbrisk.wasm`, `/./`), under every
// encoding, which must never make the ordinary spelling answer anything but the file.
AttackOutcome PagePathSpellings(const AttackContext& context);

}  // namespace kolbrisk::attack
