#pragma once

#include <Wirely/WirelyExport.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace JXV::network {

// One accepted connection as the library's request reader sees it: reads buffered in blocks and waited
// for up to the read time-out, writes waited for up to the write time-out and never raising SIGPIPE.
class ConnectionStream : public httplib::Stream
{
public:
    ConnectionStream(socket_t sock, std::chrono::microseconds readTimeout, std::chrono::microseconds writeTimeout);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

    // Whether a request has begun to arrive: bytes read ahead, or bytes waiting on the socket now.
    bool hasInput() const;

private:
    socket_t m_socket;
    int m_readTimeoutMs;
    int m_writeTimeoutMs;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

// The worker pool of one server, which also keeps its idle keep-alive connections. A connection with
// no request waiting is parked here rather than holding a worker through its keep-alive time: one
// thread watches every parked connection and hands it back to the workers when a request arrives, so
// idle connections never keep a new client waiting. A parked connection is closed once it has been idle
// for the keep-alive time-out, when more than mostIdle are idle (the longest idle first), and when the
// pool shuts down.
class JXV_WIRELY_EXPORT ConnectionPool : public httplib::TaskQueue
{
public:
    // Serves a connection that was parked, with the requests its keep-alive still allows.
    using Resume = std::function<void(socket_t sock, std::size_t requestsLeft)>;

    ConnectionPool(std::size_t workers, Resume resume, std::chrono::seconds keepAlive, std::size_t mostIdle);
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;
    ~ConnectionPool() override;

    void enqueue(std::function<void()> task) override;
    // Closes the parked connections, then lets the workers finish their tasks and joins them.
    void shutdown() override;

    // Keeps the connection until one of the events above; it is closed at once after the shutdown.
    void park(socket_t sock, std::size_t requestsLeft);
    std::size_t idleCount() const;

    // At most this many idle connections per server: a share of the process's descriptors.
    static std::size_t defaultMostIdle();

private:
    struct Parked
    {
        socket_t sock;
        std::size_t requestsLeft;
        std::chrono::steady_clock::time_point since;
    };

    void work();
    void watch();
    // The parked connections whose requests arrived, taken out; closes those idle too long.
    std::vector<Parked> takeReady(const std::vector<socket_t>& readable);
    // Takes the connection out of the watch; the caller holds the lock.
    void forget(std::list<Parked>::iterator parked);
    // The caller holds the lock.
    void closeAllIdle();
    int millisecondsToFirstExpiry() const;
    void wakeWatcher() const;

    const Resume m_resume;
    const std::chrono::seconds m_keepAlive;
    const std::size_t m_mostIdle;

    std::mutex m_tasksMutex;
    std::condition_variable m_tasksChanged;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;

    mutable std::mutex m_idleMutex;
    // Longest idle first.
    std::list<Parked> m_idle;
    std::unordered_map<socket_t, std::list<Parked>::iterator> m_idleBySocket;
    bool m_watchStopped = false;
    int m_epoll = -1;
    int m_wake = -1;
    std::thread m_watcher;
    bool m_shutDown = false;
};

} // namespace JXV::network
