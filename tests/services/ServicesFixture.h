// The game's services for a test: a fresh SQLite store in a temporary folder and the server on a
// free loopback port, with a clock the test sets; plus self-played games to submit, and the
// real program started as a child process for tests from outside.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TurnData.h"
#include "protocol/IntegrityTag.h"
#include "services/ServicesServer.h"
#include "services/store/SqliteStore.h"
#include "support/TempFolder.h"

namespace kolbrisk::test {

// In this process: the test reaches the store and sets the clock. No game world may exist on
// the test's side while the service replays a game.
struct Services {
    TempFolder folder;
    std::unique_ptr<services::SqliteStore> store;
    std::atomic<int64_t> now{1'800'000'000};  // seconds since 1970 UTC
    std::unique_ptr<services::ServicesServer> server;

    explicit Services(services::ServicesOptions options = {});
    std::string BaseUrl() const { return server->BaseUrl(); }
    int64_t Scores() const { return store->CountScores().value_or(-1); }
};

struct PlayedGame {
    int32_t seed = 0;
    std::vector<core::TurnData> moves;
};

// Games the solver played to their end with `strategy`, from fixed seeds, each of at least
// `minMoves` moves.
const std::vector<PlayedGame>& SelfPlayedGames(size_t count = 6, size_t minMoves = 10,
                                               int strategy = 3);

// Up to `count` different games the solver played to their end from one `seed` (the daily
// game's case: many games on one board), one per strategy; fewer when the strategies agree.
const std::vector<PlayedGame>& GamesOnSeed(int32_t seed, size_t count);

// The body a client sends for `game` under the masking key `key`.
std::vector<uint8_t> SubmissionBody(const PlayedGame& game, const protocol::MaskingKey& key);
// A masking key of its own for each number.
protocol::MaskingKey KeyFor(uint32_t n);

// The kolbrisk-services program, started with `--port 0 --data-dir <folder>` and `extra`
// flags; stopped with SIGTERM when destroyed.
class ServicesProgram {
public:
    explicit ServicesProgram(const std::string& dataDir, std::vector<std::string> extra = {});
    ~ServicesProgram();
    ServicesProgram(const ServicesProgram&) = delete;
    ServicesProgram& operator=(const ServicesProgram&) = delete;

    // The address from its "listening on" line; empty when the line never came.
    const std::string& BaseUrl() const { return _baseUrl; }
    // Sends SIGTERM and waits; the exit status.
    int Stop();
    // SIGKILL, as a crash of its machine would end it; waits for it to be gone.
    void Kill();

private:
    pid_t _pid = -1;
    std::string _baseUrl;
};

// The program in a fresh data folder, for tests whose game client needs the process's one world
// (the service's replays build worlds of their own).
struct ProgramServices {
    TempFolder folder;
    ServicesProgram program{folder.Path().string()};

    std::string BaseUrl() const { return program.BaseUrl(); }
    // Read from the program's database file, as another reader would.
    int64_t Scores() const;
};

// Runs a command line through the shell and returns what it wrote on standard output.
std::string RunCommand(const std::string& command);

}  // namespace kolbrisk::test
