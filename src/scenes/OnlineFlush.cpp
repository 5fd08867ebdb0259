// The wait for the clients, bounded in wall time, sleeping a millisecond while the network works.
#include "scenes/OnlineFlush.h"

#include <chrono>
#include <thread>

#include "engine/Http.h"
#include "engine/headless/Harness.h"
#include "scores/ScoreSender.h"
#include "stats/StatsSender.h"

namespace kolbrisk::scenes {

bool StepUntilSent(engine::Harness& harness, engine::Http* http,
                   const scores::ScoreSender* sender, const stats::StatsSender* statistics,
                   double limitSeconds) {
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    // An absent client counts as having nothing to send. The transfer count is checked as well, so
    // a request still under way keeps the wait going even when both clients look done.
    const auto idle = [&] {
        const bool submitted = !sender || (sender->state != scores::SendState::Prepared &&
                                           sender->state != scores::SendState::Sending);
        return submitted && (!statistics || statistics->IsIdle()) &&
               (!http || http->Pending() == 0);
    };
    // Idleness is tested before the limit, so a world with nothing to send gives true even at a
    // limit of 0.
    while (!idle()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        // With no transfer pending the steps follow each other without a pause.
        if (http && http->Pending() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        harness.Step();
    }
    return true;
}

}  // namespace kolbrisk::scenes
