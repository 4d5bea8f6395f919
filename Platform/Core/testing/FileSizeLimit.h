// Test support: a disk that fills up, without a file system to fill (a file size limit, its signal ignored).
#pragma once

// A disk that fills up, without a file system to fill: past the limit a write fails as it fails on
// a full disk (with "File too large" instead of "No space left on device"), and the signal the
// kernel sends for it is ignored, so the writer sees the error.

#include <csignal>

#include <sys/resource.h>

namespace JXV {

// For a child process between fork and exec: the limit holds in the program it starts.
inline void limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// While it lives, no file of this process grows past the limit; the limit and the signal's
// handling are restored after.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        limitFileSize(bytes);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

} // namespace JXV
