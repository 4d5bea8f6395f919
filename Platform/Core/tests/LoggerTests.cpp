/*
 * Checks when and where log entries are delivered: an entry goes to the installed sink once the
 * last handle to its stream is gone, sinks may run on several threads at once, and replacing a
 * sink waits for its running call. The sink is shared by the whole process, so each test installs
 * its own through SinkScope, which puts the previous one back.
 */
#include <Core/Logger.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace JXV;

namespace {

// Installs a sink for one test and puts the previous one back.
class SinkScope
{
public:
    explicit SinkScope(Logger::Sink sink) : m_previous(Logger::setSink(std::move(sink))) {}
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;
    ~SinkScope() { restore(); }

    // A test may call this early and the destructor calls it again; the flag keeps the second call
    // from replacing a sink set in between.
    void restore()
    {
        if (m_installed)
            Logger::setSink(m_previous);
        m_installed = false;
    }

private:
    Logger::Sink m_previous;
    bool m_installed = true;
};

TEST(Logger, WhatASinkLogsItselfGoesToStandardError)
{
    // Declared before the scope and so destroyed after it: the sink holds a reference to this list
    // until it is removed.
    std::vector<std::string> received;
    SinkScope scope([&received](LogStream::Level, const std::string& text) {
        received.push_back(text);
        // Handing this entry back to the sink would recurse without end.
        Logger::warning() << "seen by the sink: " << text;
    });

    testing::internal::CaptureStderr();
    Logger::info() << "entry";
    const std::string standardError = testing::internal::GetCapturedStderr();
    scope.restore();

    EXPECT_EQ(received, std::vector<std::string>{"entry"});
    EXPECT_EQ(standardError, "[warning] seen by the sink: entry\n");
}

// A debug entry is written, at its own level, once the last handle to its stream is released.
TEST(Logger, ADebugEntryIsWrittenWhenItsLastHandleGoes)
{
    std::vector<std::pair<LogStream::Level, std::string>> received;
    SinkScope scope([&received](LogStream::Level level, const std::string& text) { received.emplace_back(level, text); });

    LogStreamPtr first = Logger::debug();
    first << "file.cpp(12): [run] " << "value " << 42;
    LogStreamPtr second = first;
    first.reset();
    EXPECT_TRUE(received.empty());
    second << " more";
    second.reset();

    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].first, LogStream::Level::Debug);
    EXPECT_EQ(received[0].second, "file.cpp(12): [run] value 42 more");
}

TEST(Logger, SinksRunOnSeveralThreadsAtOnce)
{
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    int most = 0;
    SinkScope scope([&](LogStream::Level, const std::string&) {
        std::unique_lock<std::mutex> lock(mutex);
        // The first call sets most to 1 and waits, which frees the mutex; the second sets it to 2
        // and wakes the first. If sinks ran one after another, the wait would end after five
        // seconds with most still 1, so the test fails instead of hanging.
        most = std::max(most, ++inside);
        changed.notify_all();
        // Waits a while for the other thread's entry to come in too.
        changed.wait_for(lock, std::chrono::seconds(5), [&] { return most == 2; });
        --inside;
    });

    std::thread other([] { Logger::info() << "other"; });
    Logger::info() << "main";
    other.join();

    EXPECT_EQ(most, 2);
}

TEST(Logger, ReplacingASinkWaitsForItsRunningCall)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> callEnded{false};
    SinkScope scope([&](LogStream::Level, const std::string&) {
        entered.set_value();
        released.wait();
        callEnded = true;
    });
    std::thread logging([] { Logger::info() << "slow"; });
    entered.get_future().wait();

    // Whoever installed the sink may destroy what it uses as soon as the replacement returns.
    std::atomic<bool> replaced{false};
    // The replacement needs its own thread: it blocks until the sink returns, and the sink waits
    // for the release given further down.
    std::thread replacing([&] {
        scope.restore();
        replaced = true;
    });
    // Gives a replacement that does not wait the time to finish and be noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(replaced);
    release.set_value();
    replacing.join();
    logging.join();

    EXPECT_TRUE(replaced);
    EXPECT_TRUE(callEnded);
}

} // namespace
