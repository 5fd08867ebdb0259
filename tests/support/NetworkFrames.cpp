// Stepping a headless world against a loopback server.
#include "support/NetworkFrames.h"

#include <chrono>
#include <thread>

namespace kolbrisk::test {

bool StepWithNetworkUntil(engine::Harness& harness, const engine::Http& http,
                          const std::function<bool()>& done, int maxFrames, double limitSeconds) {
    // Caps real time besides the frame count, because frames without a transfer pass without
    // sleeping.
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > limit) {
            break;
        }
        if (http.Pending() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        harness.Step();
    }
    // Asked once more, since the last frame stepped may have fulfilled it.
    return done();
}

// Each round finishes pending transfers before its frame, so answers are in when the components
// run. The closing wait covers what the last frame sent: 3 frames mean up to 4 waits.
bool SettleNetwork(engine::Harness& harness, const engine::Http& http, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!StepWithNetworkUntil(harness, http, [&] { return http.Pending() == 0; })) {
            return false;
        }
        harness.Step();
    }
    return StepWithNetworkUntil(harness, http, [&] { return http.Pending() == 0; });
}

}  // namespace kolbrisk::test
