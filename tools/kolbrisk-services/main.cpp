// kolbrisk-services: the game's own online services (scores, web site, statistics, location) in
// one program on 127.0.0.1, storing what they accept in SQLite in a data folder, or in a
// PostgreSQL database shared with other instances.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "services/operations/AdminServer.h"
#include "services/store/PgStore.h"
#include "services/ServicesServer.h"
#include "services/store/SqliteStore.h"

namespace {

// Printed word for word by --help. The defaults and ranges it names are set by hand in Options and
// Parse, so they must be changed together.
constexpr const char* HELP =
    R"(usage: kolbrisk-services --port P --data-dir DIR [--database postgresql://...]
                         [--admin-port A] [--location-answer Y|N|U] [--web-dir PAGE]
                         [--threads N] [--stats-retention-days D] [--daily-secret-file FILE]

Serves the game's online services on http://127.0.0.1:P (P = 0 picks a free port) and prints
"listening on http://127.0.0.1:P" once it accepts connections:
  PUT /addscore/2/1                 score service: replays the game, stores it, answers its rank
  PUT /share                        web site: the link of a stored score's share id
  GET /s/<id>                       web site: the page of a shared score
  GET /s/<id>/game                  web site: the shared game's seed and moves, as JSON
  GET /daily/<YYYYMMDD>             the daily game's seed of a day that has begun (UTC)
  GET /mobile_privacy_policy/kolbrisk   web site: the privacy policy
  GET /init /start /event /playing  statistics service
  GET /isg                          location service: the --location-answer (default N)
  GET / /kolbrisk.js /kolbrisk.wasm /kolbrisk.data
                                    with --web-dir: the browser build's page, the files
                                    index.html, kolbrisk.js, kolbrisk.wasm and kolbrisk.data
                                    of the folder PAGE, read afresh for every request
Accepted games and statistics are kept in DIR/kolbrisk-services.sqlite, or with --database in
that PostgreSQL database (a libpq connection URI), which any number of instances may share; the
schema is created or upgraded on start. Submitted games are checked on N threads (default one
per core); statistics requests older than D days (default 90) are deleted. Behind a front on
the same machine, the client's address is taken from the X-Real-IP header of connections from
loopback. With --admin-port, http://127.0.0.1:A answers
  GET /healthz                      200 "ok" while the store answers, else 503
  GET /metrics                      the instance's counters in the Prometheus text format
and the program prints "admin on http://127.0.0.1:A" after its first line. The daily seeds are
derived from the secret in FILE (default DIR/daily-secret, made with 32 random bytes, readable
by its owner only, when missing); instances that serve one game must share it. SIGINT or
SIGTERM stops the server: requests already received are answered first.
)";

// The starting values double as "not given" marks where a default can't be a plain value. Both
// ports start at -1 because 0 is a valid request for a free port; `threads` starts at 0, which
// --threads itself refuses; an empty `database` selects SQLite, and an empty `dailySecretFile`
// selects the file in the data folder.
struct Options {
    int port = -1;
    std::filesystem::path dataDir;
    std::string locationAnswer = "N";
    std::filesystem::path webDir;
    std::string database;
    int adminPort = -1;
    int threads = 0;
    int retentionDays = 90;
    std::filesystem::path dailySecretFile;
};

// The daily secret's bytes from `path`, made afresh there when the file does not exist; none with
// `error` set when it cannot be read or made, or holds nothing.
std::optional<std::vector<uint8_t>> DailySecret(const std::filesystem::path& path,
                                                std::string& error) {
    // Passing an error code keeps std::filesystem from throwing. If the check itself fails, the
    // file counts as absent, and O_EXCL below still keeps an existing one from being overwritten.
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        std::random_device entropy;
        std::vector<uint8_t> fresh(32);
        for (uint8_t& byte : fresh) {
            byte = static_cast<uint8_t>(entropy());
        }
        // Created readable by its owner only, and never over a file another start just made.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        // A failed open isn't an error yet: another start may have made the file since the check,
        // and then its secret is the one to use. If there is no readable file, the read below
        // reports it.
        if (fd >= 0) {
            // A short write counts as a failure, since all 32 bytes must be in the file.
            const bool written =
                ::write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size());
            // Forces the bytes to disk before the secret is used, because the daily seeds derived
            // from it would change if it were lost and made anew.
            const bool synced = ::fsync(fd) == 0;
            ::close(fd);
            if (!written || !synced) {
                error = "cannot write " + path.string();
                // Without this removal the next start would find the incomplete file and take it
                // for the secret.
                std::filesystem::remove(path, missing);
                return std::nullopt;
            }
        }
    }
    // A secret just made is read back as well, so every start uses what the file holds. Binary
    // mode takes the bytes as they are; a newline at the end of a file written by hand is part of
    // the secret.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::vector<uint8_t> secret((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    // Catches a file that could not be opened, which leaves the stream failed without reaching its
    // end.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    if (secret.empty()) {
        error = path.string() + " holds no secret";
        return std::nullopt;
    }
    return secret;
}

// A whole decimal number from `low` to `high`.
bool ParseNumber(const std::string& value, int low, int high, int& out) {
    size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(value, &used);
    } catch (const std::exception&) {
        // With `used` at 0 a text that std::stoi refused can't match its own size, so the test
        // below turns it down. Only the empty text has size 0 too, hence the separate check for
        // it.
        used = 0;
    }
    // For "80a" std::stoi returns 80 with `used` at 2 against a size of 3, so the text is refused
    // rather than cut short.
    if (used != value.size() || value.empty() || number < low || number > high) {
        return false;
    }
    // Written only on success, so a refused text leaves the caller's default in place.
    out = number;
    return true;
}

// Fills `o` from the arguments after the program name and stops at the first mistake with `error`
// set; `o` may then be partly filled and isn't to be used. An option given twice keeps its last
// value.
bool Parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Each option that takes a value must be in this list: the branches below read `args[++i]`
        // without a check of their own, and would run past the end if the option came last.
        if ((arg == "--port" || arg == "--data-dir" || arg == "--location-answer" ||
             arg == "--web-dir" || arg == "--database" || arg == "--admin-port" ||
             arg == "--threads" || arg == "--stats-retention-days" ||
             arg == "--daily-secret-file") &&
            !hasValue) {
            error = arg + " needs a value";
            return false;
        }
        if (arg == "--port") {
            if (!ParseNumber(args[++i], 0, 65535, o.port)) {
                error = "--port takes a number from 0 to 65535";
                return false;
            }
        } else if (arg == "--admin-port") {
            if (!ParseNumber(args[++i], 0, 65535, o.adminPort)) {
                error = "--admin-port takes a number from 0 to 65535";
                return false;
            }
        } else if (arg == "--threads") {
            // Starts at 1, so that 0 keeps its meaning of "not given".
            if (!ParseNumber(args[++i], 1, 1024, o.threads)) {
                error = "--threads takes a number from 1 to 1024";
                return false;
            }
        } else if (arg == "--stats-retention-days") {
            if (!ParseNumber(args[++i], 1, 100000, o.retentionDays)) {
                error = "--stats-retention-days takes a number of days from 1";
                return false;
            }
        } else if (arg == "--data-dir") {
            o.dataDir = args[++i];
        } else if (arg == "--database") {
            o.database = args[++i];
            // rfind with position 0 can match only at the start of the text, so this is a prefix
            // test that accepts both spellings of the scheme.
            if (o.database.rfind("postgresql://", 0) != 0 && o.database.rfind("postgres://", 0) != 0) {
                error = "--database takes a postgresql:// URL";
                return false;
            }
        } else if (arg == "--web-dir") {
            o.webDir = args[++i];
        } else if (arg == "--daily-secret-file") {
            o.dailySecretFile = args[++i];
        } else if (arg == "--location-answer") {
            o.locationAnswer = args[++i];
            if (o.locationAnswer != "Y" && o.locationAnswer != "N" && o.locationAnswer != "U") {
                error = "--location-answer takes Y, N or U";
                return false;
            }
        } else {
            error = "unknown option " + arg + " (see --help)";
            return false;
        }
    }
    // A port below 0 can only be the untouched default, since ParseNumber lets none through. The
    // data folder is required with --database too, because the daily secret is kept there unless
    // --daily-secret-file names another place.
    if (o.port < 0 || o.dataDir.empty()) {
        error = "--port and --data-dir are required (see --help)";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    // Looked for before Parse, so --help works even beside wrong options or without the required
    // ones.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << HELP;
            return 0;
        }
    }
    Options options;
    std::string error;
    if (!Parse(args, options, error)) {
        std::cerr << "kolbrisk-services: " << error << "\n";
        return 1;
    }
    // The page may be built after the services start; until then its files answer 404.
    if (!options.webDir.empty() &&
        !std::filesystem::is_regular_file(options.webDir / "index.html")) {
        // Only a notice; the start goes on.
        std::cerr << "kolbrisk-services: no page in " << options.webDir.string()
                  << " yet; its files answer 404 until it is built\n";
    }
    // The folder has to exist before the SQLite file and the default secret file are put in it. A
    // folder that is already there isn't an error.
    std::error_code made;
    std::filesystem::create_directories(options.dataDir, made);
    // Declared ahead of the metrics and both servers, which refer to it. Locals are destroyed in
    // reverse order, so the store outlives them.
    std::unique_ptr<kolbrisk::services::ServiceStore> store;
    if (options.database.empty()) {
        store = kolbrisk::services::SqliteStore::Open(
            options.dataDir / "kolbrisk-services.sqlite", error);
    } else {
        store = kolbrisk::services::PgStore::Open(options.database, error);
    }
    if (!store) {
        std::cerr << "kolbrisk-services: cannot open the store "
                  << (options.database.empty() ? "in " + options.dataDir.string()
                                               : "of the database")
                  << ": " << error << "\n";
        return 1;
    }

    const std::optional<std::vector<uint8_t>> dailySecret = DailySecret(
        options.dailySecretFile.empty() ? options.dataDir / "daily-secret" : options.dailySecretFile,
        error);
    if (!dailySecret) {
        std::cerr << "kolbrisk-services: no daily secret: " << error << "\n";
        return 1;
    }

    // The signals are taken by one waiting thread, so every other thread runs undisturbed.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A thread inherits the signal mask of the one that creates it, so this must come before the
    // servers start their threads. With the signals blocked everywhere, they stay pending until
    // sigwait below takes them, instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A client that hangs up mid-answer is its own loss, never the server's end.
    std::signal(SIGPIPE, SIG_IGN);

    kolbrisk::services::ServiceMetrics metrics;
    // The callback asks the store each time it is called, so the count is current and not the one
    // at startup.
    metrics.SetDatabaseErrors([&store] { return store->Errors(); });
    kolbrisk::services::ServicesOptions served;
    served.locationAnswer = options.locationAnswer;
    served.webDir = options.webDir;
    // Still 0 when --threads was not given.
    served.scores.checks.threads = static_cast<size_t>(options.threads);
    served.stats.retentionDays = options.retentionDays;
    served.dailySecret = *dailySecret;
    served.metrics = &metrics;
    // Gets the two durations of one check, the wait in the queue first and the check itself
    // second, and passes each to its own metric.
    served.scores.checks.observe = [&metrics](double waited, double checked) {
        metrics.ObserveQueueWait(waited);
        metrics.ObserveCheck(checked);
    };
    kolbrisk::services::ServicesServer server(*store, served);
    // Can be set only now, because the depth is read from the server. The callback holds a
    // reference to it and may be called only while the server exists.
    metrics.SetQueueDepth([&server] { return static_cast<int64_t>(server.Scores().Checks().Depth()); });
    // Takes the port before anything is served, so a port in use ends the program here with a
    // message.
    if (server.Bind(options.port) < 0) {
        std::cerr << "kolbrisk-services: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }
    kolbrisk::services::AdminServer admin(*store, metrics);
    int adminPort = -1;
    // A negative option skips the admin server altogether. Otherwise `adminPort` receives the port
    // really taken, which differs from the option when that was 0, and a negative result means
    // failure. This runs before server.Start, so a failure here ends the program before the game's
    // services have begun.
    if (options.adminPort >= 0 && (adminPort = admin.Start(options.adminPort)) < 0) {
        std::cerr << "kolbrisk-services: cannot listen on 127.0.0.1:" << options.adminPort
                  << " for the admin port\n";
        return 1;
    }
    server.Start();
    // The address comes from the server because port 0 leaves the choice to the system. std::endl
    // flushes, so a program that waits for this line through a pipe sees it at once.
    std::cout << "listening on " << server.BaseUrl() << std::endl;
    if (adminPort >= 0) {
        std::cout << "admin on http://127.0.0.1:" << adminPort << std::endl;
    }

    int received = 0;
    // Holds the main thread until SIGINT or SIGTERM arrives. One that came during the start, after
    // the mask was set, is still pending and returns at once. Both lead to the same orderly stop,
    // so `received` isn't looked at.
    sigwait(&signals, &received);
    // The listener closes first; the requests already taken run to their answers (a game
    // being stored is committed and answered) before the workers end.
    server.Stop();
    // Stopped second, so the admin server isn't told to stop until the services have finished
    // their last requests.
    admin.Stop();
    return 0;
}
