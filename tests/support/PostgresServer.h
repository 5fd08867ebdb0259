// A private PostgreSQL server for one test: Debian's own binaries, a fresh cluster in a temporary
// folder, listening on a free loopback port and a socket in that folder; never a system service.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kolbrisk::test {

class PostgresServer {
public:
    // Creates the cluster and starts the server; throws when either fails (with its log).
    PostgresServer();
    // Stops the server, whatever state it is in, and removes the folder.
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A streaming standby of `primary` in a folder of its own (pg_basebackup of the running
    // server, replication slot `name`, which is also the name it reports to the primary),
    // started on a free port; throws when either fails.
    static std::unique_ptr<PostgresServer> StandbyOf(const PostgresServer& primary,
                                                     const std::string& name);
    // Makes every commit on this server wait until the standby `name` has it on disk, and
    // returns once that standby is streaming as the synchronous one; false (with why in
    // `error`) when it does not within 30 s.
    bool RequireSynchronousStandby(const std::string& name, std::string& error);
    // Ends a standby's recovery: it becomes a primary that takes writes. False (with the
    // log's tail in `error`) when it does not within 30 s.
    bool Promote(std::string& error);
    // The libpq multi-host address of `servers` that connects only to the one taking writes,
    // "postgresql://kolbrisk@127.0.0.1:<p1>,127.0.0.1:<p2>/kolbrisk?target_session_attrs=read-write".
    static std::string FailoverUrl(const std::vector<const PostgresServer*>& servers);

    // "postgresql://kolbrisk@127.0.0.1:<port>/kolbrisk".
    std::string Url() const;
    int Port() const { return _port; }
    // Creates another empty database on the server; its URL.
    std::string NewDatabase(const std::string& name);
    // Runs `sql` with psql in `database`; what it printed (unaligned, tuples only), or none
    // when psql failed.
    std::optional<std::string> Sql(const std::string& database, const std::string& sql) const;
    // The server shared by every test of this process, started on first use.
    static PostgresServer& Shared();

    // The postmaster's process id, read from its pid file; -1 when it is not running.
    pid_t PostmasterPid() const;
    // SIGKILL to the postmaster, as a crash of the database machine's server would be; waits
    // until its children have gone too, so that Start can bring it back on the same folder.
    void Kill();
    // Starts the server on the existing cluster; false (with the log's tail in `error`) when
    // it would not start.
    bool Start(std::string& error);
    // A clean stop ("fast": open transactions are rolled back, connections closed).
    void Stop();

private:
    struct Empty {};
    // The folder only, owned by the cluster's user; no cluster yet.
    explicit PostgresServer(Empty);
    // Picks a free port and starts the cluster on it; throws when it will not start.
    void StartOnFreePort();
    // Runs a shell command, as the unprivileged owner of the cluster when run as root.
    int Run(const std::string& command) const;
    std::string LogTail() const;

    std::filesystem::path _folder;
    std::filesystem::path _data;
    int _port = 0;
};

}  // namespace kolbrisk::test
