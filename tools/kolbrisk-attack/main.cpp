// kolbrisk-attack: runs every hostile client of the suite, one after the other, against a running
// front (scripts/serve-public) while an honest player submits a real game every half second, and
// says per attack what it cost the honest player, the memory of the service and the front, and
// whether any row was stored for it. Exits 1 when a bound did not hold.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Attacks.h"
#include "HonestClient.h"
#include "MemoryWatch.h"
#include "RawHttp.h"
#include "support/PlayedSubmission.h"
#include "services/store/SqliteStore.h"

namespace {

using namespace kolbrisk;
using namespace std::chrono_literals;

constexpr const char* HELP =
    R"(usage: kolbrisk-attack --port P --data-dir DIR --games DIR --service-pid PID [--service-pid PID...]
                       --front-pid PID [--tls-port T] [--seconds S] [--memory-bound-mb M] [--only NAME]
                       [--report-only] [--front-log FILE] [--fresh-games DIR --games-per-day G
                       --statistics-kib-per-day K]

Runs each attack for S seconds (default 10) against the front on 127.0.0.1:P while an honest
player submits one never-seen game every 0.5 s (the games are kolbrisk-selfplay --moves-out
files in --games; the longest is the attackers'). Rows are counted in DIR/kolbrisk-services.sqlite.
Prints a table per attack: requests sent, honest answers correct / sent, honest p50 and p99,
peak resident memory of the services and of the front, score rows the attack stored, and
statistics rows it stored. The games in --fresh-games are one client's, sent against the
services' daily budget of G games and K KiB of statistics per client. FILE is the standard
error of scripts/serve-public, which names each instance's process as it starts. Fails when an honest answer was wrong, a row of either kind was
stored by an attack, an accepted game went missing, the services' memory passed M MiB (default
256), or an attack got an answer no front may give. --front-pid 0 attacks a service with no front; --report-only prints the
table and judges nothing (exit 0). With --tls-port, the front's HTTPS on 127.0.0.1:T is flooded
with handshakes too, and fails when new honest HTTPS visitors' median time doubles.
)";

struct Options {
    int port = 0;
    int tlsPort = 0;
    std::filesystem::path dataDir;
    std::filesystem::path games;
    std::vector<pid_t> services;
    pid_t front = 0;
    int seconds = 10;
    int64_t memoryBoundMiB = 256;
    std::string only;
    bool reportOnly = false;
    std::filesystem::path freshGames;
    std::string frontLog;
    int64_t gamesPerDay = 0;
    int64_t statisticsKiBPerDay = 0;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--report-only") {
            o.reportOnly = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            o.port = std::stoi(value);
        } else if (arg == "--tls-port") {
            o.tlsPort = std::stoi(value);
        } else if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--games") {
            o.games = value;
        } else if (arg == "--service-pid") {
            o.services.push_back(static_cast<pid_t>(std::stol(value)));
        } else if (arg == "--front-pid") {
            o.front = static_cast<pid_t>(std::stol(value));
        } else if (arg == "--seconds") {
            o.seconds = std::stoi(value);
        } else if (arg == "--memory-bound-mb") {
            o.memoryBoundMiB = std::stoll(value);
        } else if (arg == "--front-log") {
            o.frontLog = value;
        } else if (arg == "--fresh-games") {
            o.freshGames = value;
        } else if (arg == "--games-per-day") {
            o.gamesPerDay = std::stoll(value);
        } else if (arg == "--statistics-kib-per-day") {
            o.statisticsKiBPerDay = std::stoll(value);
        } else if (arg == "--only") {
            o.only = value;
        } else {
            return false;
        }
    }
    return o.port > 0 && !o.dataDir.empty() && !o.games.empty() && !o.services.empty() &&
           o.front >= 0 && o.seconds > 0;
}

struct Game {
    int32_t seed = 0;
    std::vector<core::TurnData> moves;
};

// Returns the games longest first, and main relies on that order: the front one becomes the
// attackers' game and the rest go to the honest player. Games of equal length may come out in any
// order.
std::vector<Game> ReadGames(const std::filesystem::path& folder) {
    std::vector<Game> games;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path());
        // With exceptions turned off, text that is not JSON comes back as a discarded value, so a
        // stray file in the folder is skipped instead of ending the run.
        const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
        if (json.is_discarded() || !json.contains("seed") || !json.contains("moves")) {
            continue;
        }
        Game game;
        game.seed = json["seed"].get<int32_t>();
        for (const auto& move : json["moves"]) {
            core::TurnData turn;
            turn.Tile1Idx = move[0].get<uint8_t>();
            turn.Tile2Idx = move[1].get<uint8_t>();
            game.moves.push_back(turn);
        }
        games.push_back(std::move(game));
    }
    std::sort(games.begin(), games.end(),
              [](const Game& a, const Game& b) { return a.moves.size() > b.moves.size(); });
    return games;
}

protocol::MaskingKey KeyFor(uint32_t n) {
    protocol::MaskingKey key{};
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<uint8_t>((n >> (8 * (i % 4))) ^ (i * 53 + 7));
    }
    return key;
}

// Copies by range, so a zero byte in a body is kept and does not end the string.
std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Score rows and statistics rows, read as another reader of the database would.
struct Rows {
    // -1 means the count could not be read, which keeps it apart from an empty table.
    int64_t scores = -1;
    int64_t stats = -1;
};

// Opens the store anew for each count. When it cannot be opened both counts stay at -1; once it is
// open, a statistics count that fails adds 0 to the sum.
Rows CountRows(const std::filesystem::path& dataDir) {
    std::string error;
    auto store = services::SqliteStore::Open(dataDir / "kolbrisk-services.sqlite", error);
    if (!store) {
        return {};
    }
    Rows rows;
    rows.scores = store->CountScores().value_or(-1);
    rows.stats = 0;
    for (const char* action : {"start", "event", "playing"}) {
        rows.stats += store->CountStatsRequests(action).value_or(0);
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::cout << HELP;
            return 0;
        }
    }
    Options options;
    if (!Parse(argc, argv, options)) {
        std::cerr << "kolbrisk-attack: bad arguments (see --help)\n";
        return 2;
    }
    std::vector<Game> games = ReadGames(options.games);
    if (games.size() < 2) {
        std::cerr << "kolbrisk-attack: need at least two games in " << options.games << "\n";
        return 2;
    }

    // The attackers' game: the longest, so that each of its replays costs the most.
    const Game attackers = games.front();
    services::CheckValues checks;
    const auto played = services::PlayedSubmission(attackers.seed, attackers.moves, KeyFor(1), 1, &checks);
    if (!played) {
        std::cerr << "kolbrisk-attack: the attackers' game does not replay\n";
        return 2;
    }
    protocol::ScoreSubmission cut = *played;
    cut.turns.pop_back();
    attack::AttackContext context;
    context.port = options.port;
    context.tlsPort = options.tlsPort;
    context.services = options.services;
    context.frontLog = options.frontLog;
    context.gamesPerDay = options.gamesPerDay;
    context.statisticsBytesPerDay = options.statisticsKiBPerDay * 1024;
    if (!options.freshGames.empty()) {
        uint32_t n = 0;
        for (const Game& game : ReadGames(options.freshGames)) {
            const auto submission = services::PlayedSubmission(game.seed, game.moves, KeyFor(500'000 + n++));
            if (submission) {
                context.freshGames.push_back(Text(submission->BuildBody()));
            }
        }
    }
    context.legalGame = Text(played->BuildBody());
    context.legalGameMinusLastMove = Text(cut.BuildBody());
    context.legalGameUnderKey = [base = *played, checks](uint32_t n) {
        protocol::ScoreSubmission s = base;
        s.random1 = KeyFor(n);
        s.random2 = protocol::ComputeIntegrityTag(s.random1, checks.score, checks.maxNumber);
        return Text(s.BuildBody());
    };

    std::vector<std::string> honestBodies;
    for (size_t g = 1; g < games.size(); ++g) {
        const auto submission =
            services::PlayedSubmission(games[g].seed, games[g].moves, KeyFor(static_cast<uint32_t>(g + 10)));
        if (submission) {
            honestBodies.push_back(Text(submission->BuildBody()));
        }
    }

    // The attackers' game is a real one, stored once before the attacks: from then on every
    // copy of it is a resend, which must add no row.
    const attack::HttpAnswer first = attack::Exchange(
        "127.0.1.250", options.port, attack::Request("PUT", "/addscore/2/1", context.legalGame), 10s);
    if (first.status != 200) {
        std::cerr << "kolbrisk-attack: the attackers' game was not accepted (" << first.status
                  << ")\n";
        return 2;
    }

    attack::HonestClient honest(options.port, honestBodies);
    std::vector<attack::Attack> chosen;
    for (const attack::Attack& a : attack::Attacks()) {
        if (options.only.empty() || options.only == a.name) {
            chosen.push_back(a);
        }
    }

    struct Line {
        std::string name;
        attack::AttackOutcome outcome;
        int honestSent = 0, honestCorrect = 0;
        double p50 = 0, p99 = 0;
        int64_t servicesKiB = 0, frontKiB = 0, attackRows = 0, statsRows = 0;
    };
    std::vector<Line> lines;
    const Rows start = CountRows(options.dataDir);
    for (size_t i = 0; i < chosen.size(); ++i) {
        const Rows before = CountRows(options.dataDir);
        const size_t resultsBefore = honest.Results().size();
        Line line;
        line.name = chosen[i].name;
        {
            attack::MemoryWatch memory(options.services, options.front);
            honest.Resume(static_cast<int>(i));
            context.until = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
            line.outcome = chosen[i].run(context);
            honest.Pause();
            // The front may still hold what the attack left; let it drain before counting.
            std::this_thread::sleep_for(500ms);
            line.servicesKiB = memory.ServicesPeakKiB();
            line.frontKiB = memory.FrontPeakKiB();
        }
        const Rows after = CountRows(options.dataDir);
        const std::vector<attack::HonestResult> results = honest.Results();
        std::vector<double> times;
        for (size_t r = resultsBefore; r < results.size(); ++r) {
            ++line.honestSent;
            line.honestCorrect += results[r].correct ? 1 : 0;
            times.push_back(results[r].milliseconds);
        }
        line.p50 = attack::Percentile(times, 0.50);
        line.p99 = attack::Percentile(times, 0.99);
        line.attackRows = after.scores - before.scores - line.honestCorrect -
                          line.outcome.allowedScoreRows;
        line.statsRows = after.stats - before.stats - line.outcome.allowedStatisticsRows;
        lines.push_back(line);
        std::fprintf(stderr, "kolbrisk-attack: %s done (%lld requests)\n", line.name.c_str(),
                     static_cast<long long>(line.outcome.requests));
    }
    honest.Stop();
    const Rows end = CountRows(options.dataDir);

    std::printf("| attack | requests | honest correct | honest p50 ms | honest p99 ms | services peak MiB | front peak MiB | score rows by attack | statistics rows |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    bool held = true;
    int64_t honestAccepted = 0;
    int64_t allowedRows = 0;
    for (const Line& line : lines) {
        allowedRows += line.outcome.allowedScoreRows;
        std::printf("| %s | %lld | %d / %d | %.0f | %.0f | %.1f | %.1f | %lld | %lld |\n",
                    line.name.c_str(), static_cast<long long>(line.outcome.requests),
                    line.honestCorrect, line.honestSent, line.p50, line.p99,
                    static_cast<double>(line.servicesKiB) / 1024,
                    static_cast<double>(line.frontKiB) / 1024,
                    static_cast<long long>(line.attackRows), static_cast<long long>(line.statsRows));
        honestAccepted += line.honestCorrect;
        std::vector<std::string> failures;
        if (line.honestSent == 0 || line.honestCorrect != line.honestSent) {
            failures.push_back("an honest submission was not answered correctly");
        }
        if (line.attackRows != 0 || line.statsRows != 0) {
            failures.push_back("the attack stored rows");
        }
        if (line.servicesKiB > options.memoryBoundMiB * 1024) {
            failures.push_back("the services' memory passed the bound");
        }
        if (line.outcome.wrongAnswers > 0) {
            failures.push_back(std::to_string(line.outcome.wrongAnswers) +
                               " answers no front may give");
        }
        if (!line.outcome.failure.empty()) {
            failures.push_back(line.outcome.failure);
        }
        for (const std::string& failure : failures) {
            std::fprintf(stderr, "kolbrisk-attack: FAILED %s: %s\n", line.name.c_str(),
                         failure.c_str());
            held = false;
        }
    }
    for (const Line& line : lines) {
        if (!line.outcome.detail.empty()) {
            std::printf("%s\n", line.outcome.detail.c_str());
        }
    }
    if (honest.RanOut()) {
        std::fprintf(stderr, "kolbrisk-attack: FAILED: the honest player ran out of games\n");
        held = false;
    }
    // Every accepted honest game is still there at the end, and nothing else was added.
    if (end.scores - start.scores != honestAccepted + allowedRows) {
        std::fprintf(stderr,
                     "kolbrisk-attack: FAILED: %lld honest and %lld attackers' games accepted, "
                     "%lld rows added\n",
                     static_cast<long long>(honestAccepted), static_cast<long long>(allowedRows),
                     static_cast<long long>(end.scores - start.scores));
        held = false;
    }
    std::printf("%s: %lld honest games accepted and stored; services' memory bound %lld MiB\n",
                held ? "held" : "FAILED", static_cast<long long>(honestAccepted),
                static_cast<long long>(options.memoryBoundMiB));
    return held || options.reportOnly ? 0 : 1;
}
