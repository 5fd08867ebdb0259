#include "ServicesFixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "scenes/SelfPlay.h"
#include "support/PlayedSubmission.h"
#include "services/check/SubmissionVerifier.h"

// POSIX leaves this declaration to the program; passing it to posix_spawn gives the child the
// test's environment.
extern char** environ;

namespace kolbrisk::test {

Services::Services(services::ServicesOptions options) {
    std::string error;
    store = services::SqliteStore::Open(folder.Path() / "services.sqlite", error);
    if (!store) {
        throw std::runtime_error("store: " + error);
    }
    // The server is handed the store, so the store is opened first and, being declared earlier in
    // the struct, destroyed later. The clock reads now at each call, so a test can move time while
    // the server runs.
    server = std::make_unique<services::ServicesServer>(*store, std::move(options),
                                                        [this] { return now.load(); });
    if (server->Bind(0) <= 0) {
        throw std::runtime_error("services could not bind to 127.0.0.1");
    }
    server->Start();
}

const std::vector<PlayedGame>& SelfPlayedGames(size_t count, size_t minMoves, int strategy) {
    static std::mutex mutex;
    // Kept for the whole run: callers hold references into it.
    static std::list<std::pair<std::tuple<size_t, size_t, int>, std::vector<PlayedGame>>> made;
    // Held while the games are played too, so two threads with the same request don't both play
    // them.
    std::lock_guard lock(mutex);
    for (const auto& [request, games] : made) {
        if (request == std::make_tuple(count, minMoves, strategy)) {
            return games;
        }
    }
    std::vector<PlayedGame> games;
    scenes::SelfPlayOptions options;
    options.strategy = strategy;
    // At most 50 seeds are tried for each game wanted: a count of 6 goes through seeds 100 to 399
    // before the exception below.
    for (int32_t seed = 100; games.size() < count && seed < 100 + 50 * static_cast<int32_t>(count);
         ++seed) {
        options.seed = seed;
        const scenes::SelfPlayedGame played = scenes::SelfPlay(options).games.front();
        if (!played.stuck && played.moves.size() >= minMoves) {
            games.push_back({played.seed, played.moves});
        }
    }
    if (games.size() < count) {
        throw std::runtime_error("too few self-played games");
    }
    // A list doesn't move its elements as it grows, so references returned earlier stay valid.
    made.emplace_back(std::make_tuple(count, minMoves, strategy), std::move(games));
    return made.back().second;
}

const std::vector<PlayedGame>& GamesOnSeed(int32_t seed, size_t count) {
    static std::mutex mutex;
    static std::list<std::pair<std::pair<int32_t, size_t>, std::vector<PlayedGame>>> made;
    std::lock_guard lock(mutex);
    for (const auto& [request, games] : made) {
        if (request == std::make_pair(seed, count)) {
            return games;
        }
    }
    std::vector<PlayedGame> games;
    scenes::SelfPlayOptions options;
    options.seed = seed;
    for (int strategy = 1; strategy <= 7 && games.size() < count; ++strategy) {
        options.strategy = strategy;
        const scenes::SelfPlayedGame played = scenes::SelfPlay(options).games.front();
        const bool seen = std::any_of(games.begin(), games.end(), [&](const PlayedGame& g) {
            return g.moves.size() == played.moves.size() &&
                   std::equal(g.moves.begin(), g.moves.end(), played.moves.begin(),
                              [](const core::TurnData& a, const core::TurnData& b) {
                                  return a.Tile1Idx == b.Tile1Idx && a.Tile2Idx == b.Tile2Idx;
                              });
        });
        if (!played.stuck && !played.moves.empty() && !seen) {
            games.push_back({played.seed, played.moves});
        }
    }
    made.emplace_back(std::make_pair(seed, count), std::move(games));
    return made.back().second;
}

std::vector<uint8_t> SubmissionBody(const PlayedGame& game, const protocol::MaskingKey& key) {
    // Each game is replayed once; another key only changes the key and the tag.
    static std::mutex mutex;
    static std::vector<
        std::pair<const PlayedGame*, std::pair<protocol::ScoreSubmission, services::CheckValues>>>
        played;
    std::lock_guard lock(mutex);
    auto found = std::find_if(played.begin(), played.end(),
                              [&](const auto& entry) { return entry.first == &game; });
    if (found == played.end()) {
        services::CheckValues checks;
        auto submission = services::PlayedSubmission(game.seed, game.moves, key, 1, &checks);
        if (!submission) {
            throw std::runtime_error("a self-played game did not replay");
        }
        played.push_back({&game, {*submission, checks}});
        found = played.end() - 1;
    }
    protocol::ScoreSubmission s = found->second.first;
    const services::CheckValues& checks = found->second.second;
    s.random1 = key;
    s.random2 = protocol::ComputeIntegrityTag(key, checks.score, checks.maxNumber);
    return s.BuildBody();
}

protocol::MaskingKey KeyFor(uint32_t n) {
    protocol::MaskingKey key{};
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<uint8_t>((n >> (8 * (i % 4))) ^ (i * 37 + 11));
    }
    return key;
}

ServicesProgram::ServicesProgram(const std::string& dataDir, std::vector<std::string> extra) {
    std::vector<std::string> args = {KOLBRISK_SERVICES_PROGRAM, "--port", "0", "--data-dir",
                                     dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // These point into args, which must stay unchanged until the spawn.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        _pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, the read below would not see the end of the pipe if
    // the child died before printing a line.
    close(out[1]);
    // The first line, read byte by byte so nothing after it is consumed.
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    close(out[0]);
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) == 0) {
        _baseUrl = line.substr(prefix.size());
    }
}

ServicesProgram::~ServicesProgram() {
    Stop();
}

int ServicesProgram::Stop() {
    // Covers a failed spawn and a child already reaped, so the destructor may follow an explicit
    // Stop or Kill. A child ended by a signal also gives -1.
    if (_pid <= 0) {
        return -1;
    }
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServicesProgram::Kill() {
    if (_pid <= 0) {
        return;
    }
    kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
}

int64_t ProgramServices::Scores() const {
    std::string error;
    auto store = services::SqliteStore::Open(folder.Path() / "kolbrisk-services.sqlite", error);
    // Opens a connection of its own; -1 stands for a failed open as well as a failed count.
    return store ? store->CountScores().value_or(-1) : -1;
}

std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    pclose(pipe);
    // The exit status is dropped, so a caller that needs it has the shell echo it into the output.
    return output;
}

}  // namespace kolbrisk::test
