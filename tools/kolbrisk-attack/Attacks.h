// The hostile clients of the attack suite, each run against the front until its time is up,
// from loopback source addresses of their own (127.0.1.x), so that per-client limits see them
// as the separate clients they would be.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kolbrisk::attack {

struct AttackContext {
    int port = 0;
    // The front's HTTPS port; 0 where there is none (a service on its own).
    int tlsPort = 0;
    std::chrono::steady_clock::time_point until;
    // A long legal game, and the same game without its last move (which stores nothing).
    std::string legalGame;
    std::string legalGameMinusLastMove;
    // The legal game under the masking key numbered n, with a tag valid for that key.
    std::function<std::string(uint32_t)> legalGameUnderKey;
    // The service instances behind the front, for the attacks on the instances themselves.
    std::vector<pid_t> services;
    // Where the front says which process each instance runs in, restarts included.
    std::string frontLog;
    // Distinct legal games no one else sends, and each client's daily budget at the services.
    std::vector<std::string> freshGames;
    int64_t gamesPerDay = 0;
    int64_t statisticsBytesPerDay = 0;
};

struct AttackOutcome {
    int64_t requests = 0;
    // Answers no front may give to the attack (a part of a file, a body past the cap taken).
    int64_t wrongAnswers = 0;
    // Rows the attack was entitled to have stored (games and statistics within its budget).
    int64_t allowedScoreRows = 0;
    int64_t allowedStatisticsRows = 0;
    // What the attack measured itself, printed under the table, and why it did not hold.
    std::string detail;
    std::string failure;
};

struct Attack {
    const char* name;
    AttackOutcome (*run)(const AttackContext&);
};

const std::vector<Attack>& Attacks();

// The value at fraction `p` (0 to 1) of `values` in order; 0 for none.
double Percentile(std::vector<double> values, double p);

}  // namespace kolbrisk::attack
