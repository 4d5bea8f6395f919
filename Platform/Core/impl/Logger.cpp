#include <Core/Logger.h>

#include <iostream>
#include <mutex>

namespace JXV {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

Logger::Sink& currentSink()
{
    static Logger::Sink sink;
    return sink;
}

const char* levelName(LogStream::Level level)
{
    switch (level) {
    case LogStream::Level::Debug:
        return "debug";
    case LogStream::Level::Info:
        return "info";
    case LogStream::Level::Warning:
        return "warning";
    }
    return "";
}

} // namespace

LogStream::LogStream(Level level) : m_level(level) {}

LogStream::~LogStream() { Logger::write(m_level, m_text.str()); }

LogStream& LogStream::operator<<(const QString& text)
{
    m_text << text.toStdString();
    return *this;
}

LogStream& LogStream::operator<<(const char* text)
{
    if (text)
        m_text << text;
    return *this;
}

LogStreamPtr Logger::debug() { return std::make_shared<LogStream>(LogStream::Level::Debug); }
LogStreamPtr Logger::info() { return std::make_shared<LogStream>(LogStream::Level::Info); }
LogStreamPtr Logger::warning() { return std::make_shared<LogStream>(LogStream::Level::Warning); }

Logger::Sink Logger::setSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

void Logger::write(LogStream::Level level, const std::string& text)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(level, text);
        return;
    }
    std::cerr << '[' << levelName(level) << "] " << text << '\n';
}

} // namespace JXV
