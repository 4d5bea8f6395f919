/*
 * Runs a server's tasks on a fixed set of worker threads and keeps idle connections under an epoll
 * watch, with a stream class for buffered, timed socket reads and writes. park() files a socket in
 * the idle list and the epoll set; the watcher thread waits for input or the first expiry, takes
 * ready sockets out and enqueues their resumption for a worker. One mutex guards the tasks,
 * another the idle list, its index and the stop flag, and the two are never held together.
 * Shutdown ends the watcher first, then the workers.
 */
#include <Wirely/impl/ConnectionPool.h>

#include <netdb.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace JXV::network {

namespace {

constexpr std::size_t kReadBlock = 4096;
constexpr int kEventsPerWait = 64;

// Rounds up, so 1500 microseconds become 2 ms and a short wait does not turn into none. A negative
// duration gives 0, because poll and epoll_wait take a negative time-out as endless.
int milliseconds(std::chrono::microseconds duration)
{
    const auto count = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
    return static_cast<int>(std::clamp<long long>(count, 0, std::numeric_limits<int>::max()));
}

// Whether the socket has any of events within timeoutMs (0: now); a signal does not end the wait early.
bool waitFor(socket_t sock, short events, int timeoutMs)
{
    pollfd entry{sock, events, 0};
    for (;;) {
        // poll reports a hang-up or an error even when not asked for, so true can also mean that
        // the next read or write will fail.
        const int ready = ::poll(&entry, 1, timeoutMs);
        if (ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            return false;
    }
}

// Gives the address as digits, without a name lookup. A family other than IPv4 and IPv6 leaves ip
// and port untouched.
bool numericAddress(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port)
{
    if (address.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    else if (address.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    else
        return false;
    char host[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof(host), nullptr, 0,
                      NI_NUMERICHOST) != 0)
        return false;
    ip = host;
    return true;
}

void closeConnection(socket_t sock)
{
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

} // namespace

// The stream does not own the socket: it never closes it, so the creator must.
ConnectionStream::ConnectionStream(socket_t sock, std::chrono::microseconds readTimeout,
                                   std::chrono::microseconds writeTimeout)
    : m_socket(sock), m_readTimeoutMs(milliseconds(readTimeout)), m_writeTimeoutMs(milliseconds(writeTimeout)),
      m_buffer(kReadBlock)
{
}

bool ConnectionStream::is_readable() const
{
    // Bytes read ahead come first: the socket may stay silent although part of a request is
    // already in the buffer.
    return m_begin < m_end || waitFor(m_socket, POLLIN, m_readTimeoutMs);
}

bool ConnectionStream::is_writable() const { return waitFor(m_socket, POLLOUT, m_writeTimeoutMs); }

bool ConnectionStream::hasInput() const
{
    // A peer that closed or failed counts too: reading then ends the connection.
    return m_begin < m_end || waitFor(m_socket, POLLIN, 0);
}

ssize_t ConnectionStream::read(char* ptr, size_t size)
{
    // The socket is read only when the buffer is empty, which keeps the bytes in order. A time-out
    // returns -1, a peer that closed returns 0.
    if (m_begin == m_end) {
        if (!is_readable())
            return -1;
        ssize_t received = 0;
        do
            received = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
        while (received < 0 && errno == EINTR);
        if (received <= 0)
            return received;
        m_begin = 0;
        m_end = static_cast<std::size_t>(received);
    }
    // May give less than asked. After a block of 4096, a read of 1000 leaves m_begin at 1000 and
    // the other 3096 for later calls.
    const std::size_t given = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer.data() + m_begin, given);
    m_begin += given;
    return static_cast<ssize_t>(given);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t sent = 0;
    do
        sent = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        numericAddress(address, length, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        numericAddress(address, length, ip, port);
}

socket_t ConnectionStream::socket() const { return m_socket; }

ConnectionPool::ConnectionPool(std::size_t workers, Resume resume, std::chrono::seconds keepAlive,
                               std::size_t mostIdle)
    : m_resume(std::move(resume)), m_keepAlive(keepAlive), m_mostIdle(std::max<std::size_t>(mostIdle, 1)),
      m_epoll(::epoll_create1(EPOLL_CLOEXEC)), m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_epoll >= 0 && m_wake >= 0) {
        epoll_event wake{};
        wake.events = EPOLLIN;
        wake.data.fd = m_wake;
        if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wake) != 0)
            m_watchStopped = true;
    } else {
        // Without a watch an idle connection is closed, and its client connects again.
        m_watchStopped = true;
    }
    // At least one worker, or queued tasks would never run. The threads start last, when the
    // descriptors they use are set.
    for (std::size_t made = 0; made < std::max<std::size_t>(workers, 1); ++made)
        m_workers.emplace_back([this] { work(); });
    if (!m_watchStopped)
        m_watcher = std::thread([this] { watch(); });
}

ConnectionPool::~ConnectionPool()
{
    // Both threads' loops must have ended before the descriptors they use are closed.
    shutdown();
    if (m_epoll >= 0)
        ::close(m_epoll);
    if (m_wake >= 0)
        ::close(m_wake);
}

std::size_t ConnectionPool::defaultMostIdle()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 4096;
    // An eighth of the soft limit, kept within 16 and 4096: a limit of 1024 gives 128, one of 100
    // gives 16.
    return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur / 8), 16, 4096);
}

void ConnectionPool::enqueue(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_tasksMutex);
        m_tasks.push_back(std::move(task));
    }
    m_tasksChanged.notify_one();
}

void ConnectionPool::shutdown()
{
    // The destructor calls this again after an explicit shutdown; a second join of the workers
    // would throw.
    if (m_shutDown)
        return;
    m_shutDown = true;
    {
        // Set under the lock park() takes: a connection is either refused there or already in the
        // list that is emptied below.
        const std::lock_guard lock(m_idleMutex);
        m_watchStopped = true;
    }
    wakeWatcher();
    // The watcher goes before the workers, since it enqueues tasks that a worker still has to run.
    if (m_watcher.joinable())
        m_watcher.join();
    {
        const std::lock_guard lock(m_tasksMutex);
        m_stopping = true;
    }
    m_tasksChanged.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    const std::lock_guard lock(m_idleMutex);
    closeAllIdle();
}

void ConnectionPool::closeAllIdle()
{
    while (!m_idle.empty()) {
        const socket_t sock = m_idle.front().sock;
        forget(m_idle.begin());
        closeConnection(sock);
    }
}

void ConnectionPool::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_tasksMutex);
            m_tasksChanged.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            // Reached with an empty queue only when stopping, so the tasks left at shutdown are
            // still run.
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

void ConnectionPool::park(socket_t sock, std::size_t requestsLeft)
{
    bool wasEmpty = false;
    {
        const std::lock_guard lock(m_idleMutex);
        if (m_watchStopped) {
            closeConnection(sock);
            return;
        }
        wasEmpty = m_idle.empty();
        // Appending with a steady clock read under the lock keeps the list sorted by idle time, so
        // expiry and eviction need to look only at the front.
        const auto parked = m_idle.insert(m_idle.end(), Parked{sock, requestsLeft, std::chrono::steady_clock::now()});
        m_idleBySocket[sock] = parked;
        epoll_event watched{};
        // One-shot, so a socket is reported once until it is taken out. Input that arrived before
        // this call is still reported, as the watch is level-triggered.
        watched.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        watched.data.fd = sock;
        if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, sock, &watched) != 0) {
            m_idle.erase(parked);
            m_idleBySocket.erase(sock);
            closeConnection(sock);
            return;
        }
        // The new connection is last and m_mostIdle is at least 1, so it is never the one closed
        // here.
        while (m_idle.size() > m_mostIdle) {
            const socket_t longest = m_idle.front().sock;
            forget(m_idle.begin());
            closeConnection(longest);
        }
    }
    // A watcher without parked connections waits without a time-out.
    if (wasEmpty)
        wakeWatcher();
}

std::size_t ConnectionPool::idleCount() const
{
    const std::lock_guard lock(m_idleMutex);
    return m_idle.size();
}

// Leaves the socket open: the caller closes it or hands it on. The iterator is invalid afterwards,
// so callers copy the socket first.
void ConnectionPool::forget(std::list<Parked>::iterator parked)
{
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, parked->sock, nullptr);
    m_idleBySocket.erase(parked->sock);
    m_idle.erase(parked);
}

int ConnectionPool::millisecondsToFirstExpiry() const
{
    if (m_idle.empty())
        return -1;
    const auto expiry = m_idle.front().since + m_keepAlive;
    return milliseconds(std::chrono::duration_cast<std::chrono::microseconds>(expiry - std::chrono::steady_clock::now()));
}

void ConnectionPool::wakeWatcher() const
{
    if (m_wake < 0)
        return;
    const std::uint64_t one = 1;
    // The result may be ignored: a write fails for a full counter only when the descriptor is
    // readable already, which wakes the watcher anyway.
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof(one));
}

std::vector<ConnectionPool::Parked> ConnectionPool::takeReady(const std::vector<socket_t>& readable)
{
    std::vector<Parked> ready;
    const std::lock_guard lock(m_idleMutex);
    for (const socket_t sock : readable) {
        const auto found = m_idleBySocket.find(sock);
        // park() may have evicted this connection after epoll_wait returned.
        if (found == m_idleBySocket.end())
            continue;
        ready.push_back(*found->second);
        forget(found->second);
    }
    const auto now = std::chrono::steady_clock::now();
    // Runs after the ready ones are taken out, so a request that arrives just at the time-out is
    // still served.
    while (!m_idle.empty() && m_idle.front().since + m_keepAlive <= now) {
        const socket_t expired = m_idle.front().sock;
        forget(m_idle.begin());
        closeConnection(expired);
    }
    return ready;
}

void ConnectionPool::watch()
{
    std::vector<epoll_event> events(kEventsPerWait);
    std::vector<socket_t> readable;
    for (;;) {
        int timeout = -1;
        {
            const std::lock_guard lock(m_idleMutex);
            if (m_watchStopped)
                return;
            timeout = millisecondsToFirstExpiry();
        }
        // Waits without the lock, so that park() can add connections meanwhile. After a signal
        // count is -1, the loop below is skipped and expiry is still checked.
        const int count = ::epoll_wait(m_epoll, events.data(), kEventsPerWait, timeout);
        if (count < 0 && errno != EINTR) {
            // Nothing can be watched any more: idle connections are closed from now on.
            const std::lock_guard lock(m_idleMutex);
            m_watchStopped = true;
            closeAllIdle();
            return;
        }
        readable.clear();
        for (int index = 0; index < count; ++index) {
            if (events[static_cast<std::size_t>(index)].data.fd == m_wake) {
                std::uint64_t wakes = 0;
                // Resets the counter; unread, it would make each following epoll_wait return at
                // once.
                [[maybe_unused]] const ssize_t read = ::read(m_wake, &wakes, sizeof(wakes));
                continue;
            }
            readable.push_back(events[static_cast<std::size_t>(index)].data.fd);
        }
        for (const Parked& parked : takeReady(readable))
            enqueue([this, parked] { m_resume(parked.sock, parked.requestsLeft); });
    }
}

} // namespace JXV::network
