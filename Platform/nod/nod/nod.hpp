#pragma once
// A small signal/slot kit with the interface of nod: signals keep a mutex-guarded
// slot list; an emission copies the list under the mutex and calls the copies
// without holding it, so slots may connect and disconnect freely.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace nod {

struct multithread_policy
{
    using mutex_type = std::mutex;
    using mutex_lock_type = std::unique_lock<std::mutex>;
};

struct singlethread_policy
{
    struct mutex_type
    {
        void lock() {}
        void unlock() {}
    };
    using mutex_lock_type = std::unique_lock<mutex_type>;
};

namespace detail {
struct disconnector
{
    virtual ~disconnector() = default;
    virtual void disconnect(std::uint64_t id) = 0;
};
} // namespace detail

class connection
{
public:
    connection() = default;
    connection(std::weak_ptr<detail::disconnector> disconnector, std::uint64_t id)
        : m_disconnector(std::move(disconnector)), m_id(id)
    {
    }

    // Ends the connection; does nothing when already ended or the signal is gone.
    void disconnect()
    {
        if (auto d = m_disconnector.lock())
            d->disconnect(m_id);
        m_disconnector.reset();
    }

    bool connected() const { return !m_disconnector.expired(); }

private:
    std::weak_ptr<detail::disconnector> m_disconnector;
    std::uint64_t m_id = 0;
};

// Ends its connection when destroyed or replaced.
class scoped_connection
{
public:
    scoped_connection() = default;
    scoped_connection(connection c) : m_connection(std::move(c)) {}
    scoped_connection(const scoped_connection&) = delete;
    scoped_connection& operator=(const scoped_connection&) = delete;
    scoped_connection(scoped_connection&& other) noexcept : m_connection(std::exchange(other.m_connection, {})) {}
    scoped_connection& operator=(scoped_connection&& other) noexcept
    {
        if (this != &other) {
            m_connection.disconnect();
            m_connection = std::exchange(other.m_connection, {});
        }
        return *this;
    }
    scoped_connection& operator=(connection c)
    {
        m_connection.disconnect();
        m_connection = std::move(c);
        return *this;
    }
    ~scoped_connection() { m_connection.disconnect(); }

    void disconnect() { m_connection.disconnect(); }
    bool connected() const { return m_connection.connected(); }
    connection release() { return std::exchange(m_connection, {}); }

private:
    connection m_connection;
};

template <class Policy, class Signature>
class signal_type;

template <class Policy, class... Args>
class signal_type<Policy, void(Args...)>
{
public:
    using slot_type = std::function<void(Args...)>;

    signal_type() : m_disconnector(std::make_shared<Disconnector>(this)) {}
    signal_type(const signal_type&) = delete;
    signal_type& operator=(const signal_type&) = delete;
    ~signal_type()
    {
        // Waits for a disconnect running on another thread; later ones find no signal.
        std::lock_guard<std::mutex> lock(m_disconnector->m_mutex);
        m_disconnector->m_signal = nullptr;
    }

    template <class Slot>
    connection connect(Slot&& slot) const
    {
        lock_type lock(m_mutex);
        const std::uint64_t id = ++m_lastId;
        m_slots.emplace_back(id, slot_type(std::forward<Slot>(slot)));
        return connection(m_disconnector, id);
    }

    void operator()(Args... args) const
    {
        std::vector<Entry> copy;
        {
            lock_type lock(m_mutex);
            copy = m_slots;
        }
        for (const auto& entry : copy)
            if (entry.second)
                entry.second(args...);
    }

    std::size_t slot_count() const
    {
        lock_type lock(m_mutex);
        return m_slots.size();
    }

    void disconnect_all_slots()
    {
        lock_type lock(m_mutex);
        m_slots.clear();
    }

private:
    using lock_type = typename Policy::mutex_lock_type;

    struct Disconnector : detail::disconnector
    {
        explicit Disconnector(const signal_type* signal) : m_signal(signal) {}
        void disconnect(std::uint64_t id) override
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_signal)
                m_signal->disconnectId(id);
        }
        std::mutex m_mutex;
        const signal_type* m_signal;
    };

    // Slots are found by a unique id, so a stale copy of a handle never ends another connection.
    using Entry = std::pair<std::uint64_t, slot_type>;

    void disconnectId(std::uint64_t id) const
    {
        lock_type lock(m_mutex);
        for (auto it = m_slots.begin(); it != m_slots.end(); ++it)
            if (it->first == id) {
                m_slots.erase(it);
                return;
            }
    }

    mutable typename Policy::mutex_type m_mutex;
    mutable std::vector<Entry> m_slots;
    mutable std::uint64_t m_lastId = 0;
    std::shared_ptr<Disconnector> m_disconnector;
};

template <class Signature>
using signal = signal_type<multithread_policy, Signature>;

template <class Signature>
using unsafe_signal = signal_type<singlethread_policy, Signature>;

} // namespace nod
