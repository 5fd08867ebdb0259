// Makes every file write of this process fail past a size while it lives (RLIMIT_FSIZE), which
// is how tests make a write break off half-way even when they run as root.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kolbrisk::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t maxBytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = SIG_DFL;
};

}  // namespace kolbrisk::test
