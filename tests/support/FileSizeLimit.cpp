// The size limit and its signal: the kernel sends SIGXFSZ on an oversized write, which would end
// the test process unless ignored; ignored, the write fails with EFBIG instead.
#include "support/FileSizeLimit.h"

#include <stdexcept>

namespace kolbrisk::test {

FileSizeLimit::FileSizeLimit(rlim_t maxBytes) {
    if (::getrlimit(RLIMIT_FSIZE, &_previous) != 0) {
        throw std::runtime_error("Cannot read the file size limit");
    }
    _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = _previous;
    limit.rlim_cur = maxBytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::signal(SIGXFSZ, _previousHandler);
        throw std::runtime_error("Cannot set the file size limit");
    }
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &_previous);
    std::signal(SIGXFSZ, _previousHandler);
}

}  // namespace kolbrisk::test
