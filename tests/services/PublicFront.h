// scripts/serve-public run by a test: nginx in front of the services program in a fresh folder,
// on a free port pair (HTTP, then HTTPS), stopped with SIGTERM when the test ends.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace kolbrisk::test {

class PublicFront {
public:
    // serve-public with `extra` arguments (one instance on SQLite when none).
    explicit PublicFront(std::vector<std::string> extra = {});
    ~PublicFront();
    PublicFront(const PublicFront&) = delete;
    PublicFront& operator=(const PublicFront&) = delete;

    void Stop();

    std::string Http() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::string Https() const { return "https://127.0.0.1:" + std::to_string(port + 1); }
    // The pids it reported for nginx and each instance (started again ones too), in order.
    std::vector<pid_t> Children() const;
    // The pid it reported last for instance `n` (from 1); -1 when none.
    pid_t InstancePid(int n) const;
    // The address it reported last for instance `n` (from 1), "http://127.0.0.1:<port>".
    std::string InstanceUrl(int n) const;
    std::filesystem::path RunFolder() const;
    // What it wrote on standard error so far.
    std::string Log() const;

    TempFolder folder;
    int port;
    std::string listening;  // its first line

private:

    pid_t _pid = -1;
    int _out = -1;  // the read end of its standard output
    std::string _log;
};

}  // namespace kolbrisk::test
