// The public front for tests, started through the same script an operator runs.
#include "PublicFront.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "ServicesFixture.h"

extern char** environ;

namespace kolbrisk::test {

namespace {

// A port that is free now, with the next one free as well (the front's HTTPS).
int FreePortPair() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int port = 20000 + static_cast<int>(getpid() * 7 + attempt * 131) % 30000;
        const std::string probe = "(exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port) +
                                  ") 2>/dev/null || (exec 3<>/dev/tcp/127.0.0.1/" +
                                  std::to_string(port + 1) + ") 2>/dev/null || echo free";
        if (RunCommand("bash -c '" + probe + "'").find("free") != std::string::npos) {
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
    close(out[0]);
    listening = line;
}

PublicFront::~PublicFront() {
    Stop();
}

void PublicFront::Stop() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
    }
}

std::vector<pid_t> PublicFront::Children() const {
    return Matches(R"(\(pid ([0-9]+)\))");
}

pid_t PublicFront::InstancePid(int n) const {
    const std::vector<pid_t> pids =
        Matches("service instance " + std::to_string(n) + R"( \(pid ([0-9]+)\))");
    return pids.empty() ? -1 : pids.back();
}

std::string PublicFront::InstanceUrl(int n) const {
    const std::string all = Log();
    const std::regex expression("service instance " + std::to_string(n) +
                                R"( \(pid [0-9]+\) on (http://\S+))");
    std::string url;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), expression);
         it != std::sregex_iterator(); ++it) {
        url = (*it)[1].str();
    }
    return url;
}

std::filesystem::path PublicFront::RunFolder() const {
    const std::string all = Log();
    std::smatch found;
    return std::regex_search(all, found, std::regex(R"(nginx \(pid [0-9]+\) in (\S+))"))
               ? std::filesystem::path(found[1].str())
               : std::filesystem::path();
}

std::string PublicFront::Log() const {
    std::ifstream file(_log);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<pid_t> PublicFront::Matches(const std::string& pattern) const {
    const std::string all = Log();
    std::vector<pid_t> pids;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(all.begin(), all.end(), expression);
         it != std::sregex_iterator(); ++it) {
        pids.push_back(static_cast<pid_t>(std::stol((*it)[1].str())));
    }
    return pids;
}

}  // namespace kolbrisk::test
