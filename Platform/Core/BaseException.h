// BaseException, every error of the system: the message with the throw site's file, line and function.
#pragma once

#include <Core/Logger.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace JXV {

// Every error of the system: the message plus the throw site's file, line and function.
class BaseException : public std::runtime_error
{
public:
    explicit BaseException(const char* message) : std::runtime_error(message) {}
    explicit BaseException(const std::string& message) : std::runtime_error(message) {}
    BaseException(const BaseException&) = default;
    BaseException& operator=(const BaseException&) = default;
    ~BaseException() override = default;

    void setSourceLocation(const std::string& sourceFile, const std::string& line, const std::string& function)
    {
        if (&sourceFile != &m_sourceFile)
            m_sourceFile = sourceFile;
        if (&line != &m_line)
            m_line = line;
        if (&function != &m_function)
            m_function = function;
    }

    const std::string& sourceFile() const { return m_sourceFile; }
    const std::string& sourceLine() const { return m_line; }
    const std::string& functionName() const { return m_function; }

private:
    std::string m_sourceFile;
    std::string m_line;
    std::string m_function;
};

// "file(line): [function] ", the prefix of every throw-site warning.
inline std::string throwSitePrefix(std::string_view sourceFile, std::string_view line, std::string_view function)
{
    std::string prefix;
    prefix.reserve(sourceFile.size() + line.size() + function.size() + 6);
    prefix.append(sourceFile).append("(").append(line).append("): [").append(function).append("] ");
    return prefix;
}

// A warning in the throw-site form, for problems that are reported but not thrown.
inline void warnAt(std::string_view sourceFile, std::string_view line, std::string_view function, const std::string& message)
{
    Logger::warning() << throwSitePrefix(sourceFile, line, function) << message;
}

// The throw-site convention: log the warning first, then throw the exception with its location.
template <class Exception = BaseException>
[[noreturn]] void throwAt(const std::string& sourceFile, const std::string& line, const std::string& function,
                          const std::string& message)
{
    Exception exception(message);
    Logger::warning() << throwSitePrefix(sourceFile, line, function) << "Exception thrown! " << exception.what();
    exception.setSourceLocation(sourceFile, line, function);
    throw exception;
}

} // namespace JXV

#define JXV_THROW(ExceptionClass, message) \
    ::JXV::throwAt<ExceptionClass>(__FILE__, std::to_string(__LINE__), __func__, (message))
#define JXV_WARN(message) ::JXV::warnAt(__FILE__, std::to_string(__LINE__), __func__, (message))
