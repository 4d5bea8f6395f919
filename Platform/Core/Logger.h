// Logger, the process-wide logger, and LogStream, one log entry being written.
#pragma once

#include <Core/CoreExport.h>

#include <QString>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace JXV {

// One log entry being written: texts are appended in order; the entry is complete
// when the last reference to the stream is released.
class JXV_CORE_EXPORT LogStream
{
public:
    enum class Level { Debug, Info, Warning };

    explicit LogStream(Level level);
    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;
    ~LogStream();

    Level level() const { return m_level; }

    template <class T>
    LogStream& operator<<(const T& value)
    {
        m_text << value;
        return *this;
    }
    LogStream& operator<<(const QString& text);
    LogStream& operator<<(const char* text);

private:
    Level m_level;
    std::ostringstream m_text;
};

using LogStreamPtr = std::shared_ptr<LogStream>;

// The process-wide logger. Entries go to the installed sink (standard error by default). The sink
// runs on the thread that logs, without the logger's lock, so sinks of several threads may run
// at once; what a sink logs itself goes to standard error.
class JXV_CORE_EXPORT Logger
{
public:
    using Sink = std::function<void(LogStream::Level, const std::string&)>;

    static LogStreamPtr debug();
    static LogStreamPtr info();
    static LogStreamPtr warning();

    // Installs a sink and returns the previous one; an empty sink restores standard error. Returns
    // once the calls of the previous sink that are running on other threads have ended.
    static Sink setSink(Sink sink);
    static void write(LogStream::Level level, const std::string& text);
};

inline LogStream& operator<<(const LogStreamPtr& stream, const char* text) { return *stream << text; }
template <class T>
LogStream& operator<<(const LogStreamPtr& stream, const T& value)
{
    return *stream << value;
}

} // namespace JXV
