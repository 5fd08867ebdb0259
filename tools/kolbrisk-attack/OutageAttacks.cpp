#include "OutageAttacks.h"

#include <signal.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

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

AttackOutcome PartialConnections(const AttackContext& context) {
    constexpr int CONNECTIONS = 3000;
    // This client needs the descriptors it opens.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // Ordinary clients from addresses of their own, each answered as always, in time.
    std::atomic<int64_t> probes{0}, failed{0};
    std::thread prober([&] {
        const std::string probe = Request("GET", "/isg");
        for (int n = 0; std::chrono::steady_clock::now() < context.until; ++n) {
            const auto start = std::chrono::steady_clock::now();
            const HttpAnswer answer =
                Exchange("127.0.4." + std::to_string(n % 240 + 10), context.port, probe, 5s);
            ++probes;
            if (answer.status != 200 || std::chrono::steady_clock::now() - start >= 5s) {
                ++failed;
            }
            std::this_thread::sleep_for(100ms);
        }
    });
    std::vector<std::unique_ptr<RawConnection>> open(CONNECTIONS);
    AttackOutcome outcome;
    while (std::chrono::steady_clock::now() < context.until) {
        for (auto& connection : open) {
            if (std::chrono::steady_clock::now() >= context.until) {
                break;
            }
            if (!connection || !connection->Connected() || connection->ClosedWithin(0ms)) {
                connection = std::make_unique<RawConnection>("127.0.4.1", context.port);
                connection->Send("GET /isg HTTP/1.1\r\nHost: 127.0.0.1\r\n");
                ++outcome.requests;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    prober.join();
    outcome.requests += probes;
    outcome.wrongAnswers = failed;
    return outcome;
}

namespace {

// The newest process the front log names for its last instance; 0 when none.
pid_t LastInstance(const std::string& frontLog, size_t instances) {
    std::ifstream log(frontLog);
    const std::string mark =
        "serve-public: service instance " + std::to_string(instances) + " (pid ";
    pid_t newest = 0;
    for (std::string line; std::getline(log, line);) {
        if (line.rfind(mark, 0) == 0) {
            newest = static_cast<pid_t>(std::atol(line.c_str() + mark.size()));
        }
    }
    return newest;
}

}  // namespace

AttackOutcome EndingInstance(const AttackContext& context) {
    AttackOutcome outcome;
    if (context.services.size() < 2 || context.frontLog.empty()) {
        std::fprintf(stderr, "kolbrisk-attack: an ending instance needs two instances and the "
                             "front's log; none killed\n");
        ++outcome.wrongAnswers;
        return outcome;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto until = std::max(context.until, start + 15s);
    int kills = 0;
    const std::string probe = Request("GET", "/isg");
    for (int n = 0; std::chrono::steady_clock::now() < until; ++n) {
        const pid_t pid = LastInstance(context.frontLog, context.services.size());
        if (pid > 0 && ::kill(pid, SIGKILL) == 0) {
            ++kills;
        }
        const HttpAnswer answer =
            Exchange("127.0.3." + std::to_string(n % 250 + 1), context.port, probe, 5s);
        ++outcome.requests;
        if (answer.status != 200) {
            ++outcome.wrongAnswers;
        }
        std::this_thread::sleep_for(200ms);
    }
    std::fprintf(stderr, "kolbrisk-attack: instance %zu killed %d times\n",
                 context.services.size(), kills);
    return outcome;
}

}  // namespace kolbrisk::attack
