// HeldWarnings, the libraries' warnings held back while a job reads one input.
#pragma once

// Warnings the libraries log while a job reads one input, held back: when the job refuses the input,
// its one line says why; otherwise they are printed as they came.

#include <Core/Logger.h>

#include <iostream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace JXV::Host {

class HeldWarnings
{
public:
    HeldWarnings()
    {
        // Entries logged on other threads meanwhile wait until the previous sink is known.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_previous = Logger::setSink([this](LogStream::Level level, const std::string& text) {
            std::unique_lock<std::mutex> held(m_mutex);
            if (level == LogStream::Level::Warning) {
                m_held.push_back(text);
                return;
            }
            const Logger::Sink previous = m_previous;
            held.unlock();
            pass(previous, level, text);
        });
    }
    HeldWarnings(const HeldWarnings&) = delete;
    HeldWarnings& operator=(const HeldWarnings&) = delete;
    ~HeldWarnings()
    {
        Logger::setSink(m_previous);
        for (const std::string& text : take())
            pass(m_previous, LogStream::Level::Warning, text);
    }

    // The held messages without their throw-site prefix, joined by "; "; they are not printed then.
    std::string takeReasons()
    {
        std::string reasons;
        for (const std::string& text : take())
            reasons += (reasons.empty() ? "" : "; ") + withoutThrowSite(text);
        return reasons;
    }

    // Forgets the held warnings that say message (the job's own line carries it) and prints the others.
    void releaseAllBut(const std::string& message)
    {
        for (const std::string& text : take())
            if (withoutThrowSite(text) != message)
                pass(m_previous, LogStream::Level::Warning, text);
    }

    // "file(line): [function] message" gives "message"; other texts stay whole.
    static std::string withoutThrowSite(const std::string& text)
    {
        const auto site = text.find("): [");
        const auto end = site == std::string::npos ? site : text.find("] ", site);
        if (end == std::string::npos || text.find(' ') < site)
            return text;
        return text.substr(end + 2);
    }

private:
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_held, {});
    }

    static void pass(const Logger::Sink& sink, LogStream::Level level, const std::string& text)
    {
        if (sink)
            sink(level, text);
        else
            std::cerr << text << '\n';
    }

    Logger::Sink m_previous;
    std::mutex m_mutex;
    std::vector<std::string> m_held;
};

} // namespace JXV::Host
