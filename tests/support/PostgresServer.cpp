// The test database server. initdb refuses to run as root, so under root the whole cluster
// belongs to "nobody"; the folder is made by mkdtemp so parallel test processes never share one.
#include "support/PostgresServer.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/FreePort.h"

namespace kolbrisk::test {

namespace {

constexpr const char* BIN = "/usr/lib/postgresql/15/bin/";

bool Alive(pid_t pid) {
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The command as the cluster's owner: "nobody" under root, else the caller.
std::string AsOwner(const std::string& command) {
    return geteuid() == 0 ? "runuser -u nobody -- sh -c " + Quote(command) : command;
}

}  // namespace

PostgresServer::PostgresServer(Empty) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kolbrisk-pg-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder for the test database");
    }
    _folder = pattern;
    _data = _folder / "pg";
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr || chown(_folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            throw std::runtime_error("cannot hand the test database's folder to nobody");
        }
    }
}

PostgresServer::PostgresServer() : PostgresServer(Empty{}) {
    // --no-sync only skips initdb's own final flush of the empty cluster; the server itself
    // runs with fsync and synchronous_commit on, as in production.
    if (Run(std::string(BIN) + "initdb --no-sync -A trust -U kolbrisk -E UTF8 -D " +
            Quote(_data.string()) + " > " + Quote((_folder / "initdb.log").string()) +
            " 2>&1") != 0) {
        std::ifstream log(_folder / "initdb.log");
        std::stringstream text;
        text << log.rdbuf();
        throw std::runtime_error("initdb failed: " + text.str());
    }
    StartOnFreePort();
    NewDatabase("kolbrisk");
}

std::unique_ptr<PostgresServer> PostgresServer::StandbyOf(const PostgresServer& primary,
                                                          const std::string& name) {
    std::unique_ptr<PostgresServer> standby(new PostgresServer(Empty{}));
    // -R leaves the standby's signal file and its primary_conninfo (with the name as
    // application_name, which synchronous_standby_names matches); the slot keeps the WAL the
    // standby has not had yet from being recycled while it is away.
    const std::string connection = "host=127.0.0.1 port=" + std::to_string(primary._port) +
                                   " user=kolbrisk application_name=" + name;
    if (standby->Run(std::string(BIN) + "pg_basebackup -d " + Quote(connection) + " -D " +
                     Quote(standby->_data.string()) + " -R -X stream -c fast -C -S " +
                     Quote(name) + " > " + Quote((standby->_folder / "basebackup.log").string()) +
                     " 2>&1") != 0) {
        std::ifstream log(standby->_folder / "basebackup.log");
        std::stringstream text;
        text << log.rdbuf();
        throw std::runtime_error("pg_basebackup failed: " + text.str());
    }
    standby->StartOnFreePort();
    return standby;
}

bool PostgresServer::RequireSynchronousStandby(const std::string& name, std::string& error) {
    if (!Sql("kolbrisk", "ALTER SYSTEM SET synchronous_standby_names = '\"" + name + "\"'") ||
        !Sql("kolbrisk", "SELECT pg_reload_conf()")) {
        error = "could not set synchronous_standby_names";
        return false;
    }
    const std::string query = "SELECT COUNT(*) FROM pg_stat_replication WHERE application_name = '" +
                              name + "' AND state = 'streaming' AND sync_state = 'sync'";
    for (int i = 0; i < 300; ++i) {
        if (Sql("kolbrisk", query) == std::optional<std::string>("1\n")) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    error = "the standby " + name + " is not streaming as the synchronous one: " +
            Sql("kolbrisk", "SELECT application_name, state, sync_state FROM pg_stat_replication")
                .value_or("(no answer)");
    return false;
}

bool PostgresServer::Promote(std::string& error) {
    if (Run(std::string(BIN) + "pg_ctl -D " + Quote(_data.string()) +
            " -w -t 30 promote > /dev/null 2>&1") != 0) {
        error = LogTail();
        return false;
    }
    return true;
}

std::string PostgresServer::FailoverUrl(const std::vector<const PostgresServer*>& servers) {
    std::string hosts;
    for (const PostgresServer* s : servers) {
        if (!hosts.empty()) {
            hosts += ',';
        }
        hosts += "127.0.0.1:";
        hosts += std::to_string(s->_port);
    }
    return "postgresql://kolbrisk@" + hosts + "/kolbrisk?target_session_attrs=read-write";
}

void PostgresServer::StartOnFreePort() {
    std::string error;
    for (int attempt = 0; attempt < 5; ++attempt) {
        _port = FreeLoopbackPort();
        if (_port > 0 && Start(error)) {
            return;
        }
    }
    _port = 0;
    throw std::runtime_error("the test database would not start: " + error);
}

PostgresServer::~PostgresServer() {
    if (PostmasterPid() > 0) {
        Run(std::string(BIN) + "pg_ctl -D " + Quote(_data.string()) +
            " -m immediate -w stop > /dev/null 2>&1");
    }
    const pid_t left = PostmasterPid();
    if (Alive(left)) {
        kill(left, SIGKILL);
    }
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

std::string PostgresServer::Url() const {
    return "postgresql://kolbrisk@127.0.0.1:" + std::to_string(_port) + "/kolbrisk";
}

std::string PostgresServer::NewDatabase(const std::string& name) {
    if (Run(std::string(BIN) + "createdb -h " + Quote(_folder.string()) + " -p " +
            std::to_string(_port) + " -U kolbrisk " + Quote(name)) != 0) {
        throw std::runtime_error("createdb " + name + " failed");
    }
    return "postgresql://kolbrisk@127.0.0.1:" + std::to_string(_port) + "/" + name;
}

std::optional<std::string> PostgresServer::Sql(const std::string& database,
                                               const std::string& sql) const {
    const std::string command = std::string(BIN) + "psql -X -q -tA -v ON_ERROR_STOP=1 -h " +
                                Quote(_folder.string()) + " -p " + std::to_string(_port) +
                                " -U kolbrisk -d " + Quote(database) + " -c " + Quote(sql);
    FILE* pipe = popen(AsOwner(command).c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    if (pclose(pipe) != 0) {
        return std::nullopt;
    }
    return output;
}

PostgresServer& PostgresServer::Shared() {
    static PostgresServer server;
    return server;
}

pid_t PostgresServer::PostmasterPid() const {
    std::ifstream file(_data / "postmaster.pid");
    long pid = -1;
    if (!(file >> pid) || !Alive(static_cast<pid_t>(pid))) {
        return -1;
    }
    return static_cast<pid_t>(pid);
}

void PostgresServer::Kill() {
    const pid_t pid = PostmasterPid();
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGKILL);
    // The backends notice their postmaster's death and exit on their own; a new postmaster
    // refuses to start while any of them still holds the old shared memory.
    for (int i = 0; i < 500 && Alive(pid); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool PostgresServer::Start(std::string& error) {
    // Children of a killed postmaster may hold its shared memory for a moment: try again a few
    // times before calling it a failure.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string options = "-p " + std::to_string(_port) + " -k " + _folder.string() +
                                    " -c listen_addresses=127.0.0.1 -c fsync=on"
                                    " -c synchronous_commit=on -c max_connections=200";
        if (Run(std::string(BIN) + "pg_ctl -D " + Quote(_data.string()) + " -o " +
                Quote(options) + " -l " + Quote((_folder / "pg.log").string()) +
                " -w -t 30 start > /dev/null 2>&1") == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    error = LogTail();
    return false;
}

void PostgresServer::Stop() {
    Run(std::string(BIN) + "pg_ctl -D " + Quote(_data.string()) + " -m fast -w stop > /dev/null 2>&1");
}

int PostgresServer::Run(const std::string& command) const {
    return std::system(AsOwner(command).c_str());
}

std::string PostgresServer::LogTail() const {
    std::ifstream log(_folder / "pg.log");
    std::stringstream text;
    text << log.rdbuf();
    const std::string all = text.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

}  // namespace kolbrisk::test
