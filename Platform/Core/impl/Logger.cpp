#include <Core/Logger.h>

#include <QScopeGuard>

#include <iostream>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace JXV {

namespace {

// The installed sink. Writers hold inUse shared while they call it, so replacing the sink can
// wait until the calls of the one it replaces are over.
struct SinkState
{
    std::mutex mutex;
    std::shared_mutex inUse;
    std::shared_ptr<const Logger::Sink> sink;
};

SinkState& sinkState()
{
    // Never destroyed: libraries log from their own static destructors.
    static auto* state = new SinkState;
    return *state;
}

// True while this thread runs the sink: what the sink logs itself goes to standard error.
thread_local bool t_inSink = false;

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
    SinkState& state = sinkState();
    auto installed = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::shared_ptr<const Sink> previous;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        previous = std::exchange(state.sink, std::move(installed));
    }
    // Whoever installed the previous sink may go away once this returns. A sink that replaces
    // itself cannot wait for its own call.
    if (!t_inSink)
        std::unique_lock<std::shared_mutex> drained(state.inUse);
    return previous ? *previous : Sink();
}

void Logger::write(LogStream::Level level, const std::string& text)
{
    SinkState& state = sinkState();
    if (!t_inSink) {
        std::shared_lock<std::shared_mutex> use(state.inUse);
        std::shared_ptr<const Sink> sink;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            sink = state.sink;
        }
        if (sink) {
            // The sink runs without the logger's lock; what it logs itself goes to standard error.
            t_inSink = true;
            const auto leave = qScopeGuard([] { t_inSink = false; });
            (*sink)(level, text);
            return;
        }
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    std::cerr << '[' << levelName(level) << "] " << text << '\n';
}

} // namespace JXV
