// Frames of a headless world whose components talk to a loopback server: real time passes only
// while a transfer is under way, so answers can arrive without the test sleeping otherwise.
#pragma once

#include <functional>

#include "engine/Http.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::test {

// Steps `harness` until `done` holds (tested before each frame). Before a frame in which `http`
// has a transfer pending it sleeps a millisecond. The limits guard against a hung test and are
// not timing checks. Returns whether `done` holds.
bool StepWithNetworkUntil(engine::Harness& harness, const engine::Http& http,
                          const std::function<bool()>& done, int maxFrames = 100000,
                          double limitSeconds = 20);

// Steps until `http` has nothing pending, then `frames` more frames, so that whatever the
// components would send next has been sent.
bool SettleNetwork(engine::Harness& harness, const engine::Http& http, int frames = 3);

}  // namespace kolbrisk::test
