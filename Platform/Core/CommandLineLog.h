// Whether the command-line programs print the libraries' warnings (-verbose, VELMORA_VERBOSE).
#pragma once

#include <Core/Logger.h>
#include <Core/MessageLine.h>

#include <QtGlobal>

#include <atomic>
#include <iostream>
#include <mutex>
#include <set>
#include <string>

namespace JXV {

// The environment variable that asks the command-line programs for the libraries' warnings.
inline constexpr const char* VERBOSE_ENVIRONMENT = "VELMORA_VERBOSE";

namespace detail {
inline std::atomic<bool>& commandLineVerbose()
{
    static std::atomic<bool> verbose = !qEnvironmentVariableIsEmpty(VERBOSE_ENVIRONMENT) &&
                                       qgetenv(VERBOSE_ENVIRONMENT) != QByteArrayLiteral("0");
    return verbose;
}
} // namespace detail

// The libraries' warnings are for whoever asks for them (-verbose, or VELMORA_VERBOSE set to anything
// but 0): a user's run reads only the program's own lines.
inline void setCommandLineVerbose(bool verbose) { detail::commandLineVerbose() = verbose; }
inline bool isCommandLineVerbose() { return detail::commandLineVerbose(); }

// The log sink of the command-line programs (Logger::setSink): when asked for, warnings on standard
// error, each text once and on one line (printMessageLine); nothing else. The warning a throw site
// logs is left out too: the error reaches the program, which prints it once, as the line that says
// why it failed.
inline void printCommandLineLog(LogStream::Level level, const std::string& text)
{
    if (level != LogStream::Level::Warning || text.find("] Exception thrown! ") != std::string::npos ||
        !isCommandLineVerbose())
        return;
    static std::mutex mutex;
    static std::set<std::string> printed;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!printed.insert(text).second)
            return;
    }
    printMessageLine(std::cerr, "Warning: " + text);
}

} // namespace JXV
