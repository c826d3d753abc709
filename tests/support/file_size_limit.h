// FileSizeLimit: while it lives, this process cannot make a file grow past a number of bytes, so
// a write fails part way as it would on a full disk (EFBIG where a disk gives ENOSPC). Pipes and
// terminals are not limited, so the test's own output still flows.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tarvik::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Passing the limit raises SIGXFSZ, which would end the process; ignored, the write
        // reports the error instead.
        _previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_previous);
        rlimit limited = _previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previous_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _previous{};
    void (*_previous_handler)(int) = SIG_DFL;
};

}  // namespace tarvik::testing
