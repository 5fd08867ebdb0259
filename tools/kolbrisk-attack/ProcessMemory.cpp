#include "ProcessMemory.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kolbrisk::attack {

int64_t ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoll(line.substr(6));
        }
    }
    return 0;
}

int64_t ResidentKiBWithChildren(pid_t pid) {
    int64_t total = ResidentKiB(pid);
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // The parent pid is the second field after the command's closing parenthesis.
        const size_t close = text.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == pid) {
            total += ResidentKiB(static_cast<pid_t>(std::stol(name)));
        }
    }
    return total;
}

int64_t ResidentKiB(const std::vector<pid_t>& pids) {
    int64_t total = 0;
    for (const pid_t pid : pids) {
        total += ResidentKiB(pid);
    }
    return total;
}

}  // namespace kolbrisk::attack
