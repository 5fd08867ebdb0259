#include "OutageAttacks.h"

#include <signal.h>

#include <cstdio>
#include <thread>

#include "RawHttp.h"

namespace kolbrisk::attack {

using namespace std::chrono_literals;

AttackOutcome HungInstance(const AttackContext& context) {
    AttackOutcome outcome;
    if (context.services.size() < 2) {
        std::fprintf(stderr, "kolbrisk-attack: a hung instance needs two instances; none stopped\n");
        return outcome;
    }
    const pid_t hung = context.services.back();
    ::kill(hung, SIGSTOP);
    // Resent copies of the attackers' game: each answered at once by a live instance, and by
    // the hung one never; the game's own time-out is what the front must stay under.
    const std::string resent = Request("PUT", "/addscore/2/1", context.legalGame);
    for (int n = 0; std::chrono::steady_clock::now() < context.until; ++n) {
        const std::string source = "127.0.3." + std::to_string(n % 250 + 1);
        const auto start = std::chrono::steady_clock::now();
        const HttpAnswer answer = Exchange(source, context.port, resent, 5s);
        ++outcome.requests;
        if (answer.status != 200 || std::chrono::steady_clock::now() - start >= 5s) {
            ++outcome.wrongAnswers;
        }
        std::this_thread::sleep_for(100ms);
    }
    ::kill(hung, SIGCONT);
    return outcome;
}

}  // namespace kolbrisk::attack
