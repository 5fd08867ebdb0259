#include "SpoilingAttacks.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "RawHttp.h"

namespace kolbrisk::attack {

namespace {

using namespace std::chrono_literals;

// Addresses of their own (127.2.x.y), taken in turn, so that no pair of requests runs into the
// front's per-client rate and every refusal seen is one the request itself earned.
std::string Rotating(std::atomic<int>& next) {
    const int n = next++ % 62'500;
    return "127.2." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
}

// Runs `pair` on `threads` threads until the time is up; it returns how many of its answers no
// front may give.
AttackOutcome Pairs(const AttackContext& context, int threads,
                    const std::function<int(size_t, std::atomic<int>&)>& pair) {
    std::atomic<int64_t> requests{0}, wrong{0};
    std::atomic<int> addresses{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (size_t i = static_cast<size_t>(t);
                 std::chrono::steady_clock::now() < context.until; i += threads) {
                requests += 2;
                wrong += pair(i, addresses);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    AttackOutcome outcome;
    outcome.requests = requests;
    outcome.wrongAnswers = wrong;
    return outcome;
}

}  // namespace

AttackOutcome BodiesOnBodilessMethods(const AttackContext& context) {
    const std::vector<std::string> spoilers = {
        "GET /isg HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1\r\nConnection: close\r\n\r\nX",
        "GET /isg HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 29\r\nConnection: close\r\n\r\n"
        "GET /nothing HTTP/1.1\r\nX: y\r\n",
        "HEAD /isg HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc",
        "GET /isg HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\nConnection: "
        "close\r\n\r\n1\r\nX\r\n0\r\n\r\n",
    };
    const std::string plain = Request("GET", "/isg");
    return Pairs(context, 4, [&](size_t i, std::atomic<int>& addresses) {
        const HttpAnswer spoiler =
            Exchange(Rotating(addresses), context.port, spoilers[i % spoilers.size()], 5s);
        const HttpAnswer next = Exchange(Rotating(addresses), context.port, plain, 5s);
        // The bodied request is refused; the next one, whoever sends it, is answered as always.
        return (spoiler.status >= 200 && spoiler.status < 300 ? 1 : 0) +
               (next.status == 200 || next.status == 429 ? 0 : 1);
    });
}

AttackOutcome PagePathSpellings(const AttackContext& context) {
    struct Spelling {
        const char* odd;
        const char* plain;
    };
    const std::vector<Spelling> spellings = {
        {"//kolbrisk.wasm", "/kolbrisk.wasm"}, {"/./kolbrisk.wasm", "/kolbrisk.wasm"},
        {"/x/../kolbrisk.js", "/kolbrisk.js"}, {"//", "/"},
        {"/./", "/"},                          {"/x/../", "/"},
        {"//kolbrisk.data", "/kolbrisk.data"},
    };
    const std::vector<std::string> encodings = {"gzip", "br", "identity", "gzip, deflate, br"};
    return Pairs(context, 4, [&](size_t i, std::atomic<int>& addresses) {
        const Spelling& s = spellings[i % spellings.size()];
        const std::string coding =
            "Accept-Encoding: " + encodings[(i / spellings.size()) % encodings.size()] + "\r\n";
        Exchange(Rotating(addresses), context.port, Request("GET", s.odd, "", coding), 5s);
        const HttpAnswer next =
            Exchange(Rotating(addresses), context.port, Request("GET", s.plain, "", coding), 5s);
        return next.status == 200 || next.status == 429 ? 0 : 1;
    });
}

}  // namespace kolbrisk::attack
