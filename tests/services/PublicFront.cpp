// The public front for tests, started through the same script an operator runs.
#include "PublicFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "ServicesFixture.h"

extern char** environ;

namespace kolbrisk::test {

namespace {

// Whether 127.0.0.1:`port` can be bound now (no listener, and no connection's end on it).
bool Bindable(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool bound =
        fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return bound;
}

// A port that is free now, with the next one free as well (the front's HTTPS). Below the
// kernel's range for outgoing connections (32768 and up here), so that no client's connection
// takes it between this choice and nginx's bind: under load those come and go by thousands.
int FreePortPair() {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int port = 20000 + static_cast<int>(getpid() * 7 + attempt * 131) % 12000;
        if (Bindable(port) && Bindable(port + 1)) {
            return port;
        }
    }
    return -1;
}

}  // namespace

PublicFront::PublicFront(std::vector<std::string> extra) : port(FreePortPair()) {
    const std::filesystem::path build =
        std::filesystem::path(KOLBRISK_SERVICES_PROGRAM).parent_path().parent_path();
    const std::string script = std::string(KOLBRISK_SOURCE_DIR) + "/scripts/serve-public";
    std::vector<std::string> args = {"/bin/bash",  script,
                                     "--port",     std::to_string(port),
                                     "--data-dir", (folder.Path() / "data").string(),
                                     "--build",    build.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    _log = (folder.Path() / "front.err").string();
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        _pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    // Kept open while it runs: its next lines (the HTTPS address) would otherwise meet a closed
    // pipe, and the SIGPIPE would end the front under the test.
    _out = out[0];
    listening = line;
    if (listening.empty()) {
        // Its reason is in its log, which goes with the folder.
        std::cerr << "serve-public did not start:\n" << Log();
    }
}

PublicFront::~PublicFront() {
    Stop();
    if (::testing::Test::HasFailure()) {
        std::cerr << "serve-public's log:\n" << Log();
    }
}

void PublicFront::Stop() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
    }
    if (_out >= 0) {
        close(_out);
        _out = -1;
    }
}

namespace {

// The text after `mark` up to the first character of `stop`, for each `mark` in `log`.
std::vector<std::string> After(const std::string& log, const std::string& mark,
                               const char* stop) {
    std::vector<std::string> found;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const size_t from = at + mark.size();
        found.push_back(log.substr(from, log.find_first_of(stop, from) - from));
    }
    return found;
}

}  // namespace

std::vector<pid_t> PublicFront::Children() const {
    std::vector<pid_t> pids;
    for (const std::string& pid : After(Log(), "(pid ", ")")) {
        pids.push_back(static_cast<pid_t>(std::stol(pid)));
    }
    return pids;
}

pid_t PublicFront::InstancePid(int n) const {
    const std::vector<std::string> pids =
        After(Log(), "service instance " + std::to_string(n) + " (pid ", ")");
    return pids.empty() ? -1 : static_cast<pid_t>(std::stol(pids.back()));
}

std::string PublicFront::InstanceUrl(int n) const {
    const std::string log = Log();
    const std::string mark = "service instance " + std::to_string(n) + " (pid ";
    std::string url;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const size_t on = log.find(") on ", at);
        if (on != std::string::npos) {
            url = log.substr(on + 5, log.find_first_of(" \n", on + 5) - (on + 5));
        }
    }
    return url;
}

std::filesystem::path PublicFront::RunFolder() const {
    const std::string log = Log();
    const size_t nginx = log.find("nginx (pid ");
    const size_t in = nginx == std::string::npos ? nginx : log.find(") in ", nginx);
    return in == std::string::npos
               ? std::filesystem::path()
               : std::filesystem::path(log.substr(in + 5, log.find_first_of(" \n", in + 5) - (in + 5)));
}

std::string PublicFront::Log() const {
    std::ifstream file(_log);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace kolbrisk::test
