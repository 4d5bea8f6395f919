// LogCapture, which collects every log entry written while it lives.
#pragma once

#include <Core/Logger.h>

#include <mutex>
#include <string>
#include <vector>

namespace JXV {

// Collects every log entry written while it lives; for tests.
class LogCapture
{
public:
    struct Entry
    {
        LogStream::Level level;
        std::string text;
    };

    LogCapture()
    {
        // The sink keeps a pointer to this object, so the capture must stay at one address while
        // installed.
        m_previous = Logger::setSink([this](LogStream::Level level, const std::string& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_entries.push_back({level, text});
        });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Putting the previous sink back waits for captures running on other threads, so none touches
    // destroyed members. Nested captures must end in reverse order: an outer one ending first
    // would have its dead sink reinstalled by the inner one.
    ~LogCapture() { Logger::setSink(m_previous); }

    std::vector<Entry> entries() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

    std::vector<std::string> warnings() const { return texts(LogStream::Level::Warning); }
    std::vector<std::string> texts(LogStream::Level level) const
    {
        std::vector<std::string> result;
        // Loops over a copy made under the lock; m_mutex is not recursive, so it must not be held
        // here.
        for (const auto& entry : entries())
            if (entry.level == level)
                result.push_back(entry.text);
        return result;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    Logger::Sink m_previous;
};

} // namespace JXV
