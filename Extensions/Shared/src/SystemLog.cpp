/*
 * Formats a line into a fixed buffer, sends it to syslog, then hands it to the process-wide test
 * sink if one is set.
 */
#include <Shared/SystemLog.h>

#include <syslog.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace JxvShared {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> current;
    return current;
}

} // namespace

void systemLog(const char* format, ...)
{
    // Longer lines are cut to 1023 bytes and the closing zero.
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // Passed as an argument, so a percent sign in the line is not taken as a format.
    syslog(LOG_WARNING, "%s", line);
    // Held while the sink runs: a sink that logs or replaces itself would deadlock, as the mutex
    // is not recursive.
    std::lock_guard lock(sinkMutex());
    if (sink())
        sink()(QString::fromUtf8(line));
}

void setLogSinkForTesting(std::function<void(const QString&)> newSink)
{
    std::lock_guard lock(sinkMutex());
    sink() = std::move(newSink);
}

} // namespace JxvShared
