#pragma once
// A small signal/slot kit with the interface of nod.
//
// A signal makes its slot list at the first connect, so a signal that nobody listens to costs two
// words and emits for next to nothing. The list is guarded by its mutex: an emission copies it and
// calls the copies without holding the mutex, so slots may connect and disconnect freely. A slot
// disconnected before its turn in a running emission is skipped: a slot that captures an object
// whose destruction ends the connection is never called after that object is gone.
// Ending one connection costs O(log n) in the slots of its signal.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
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

// What a connection needs of the slot list of a signal.
class slot_list_base
{
public:
    virtual ~slot_list_base() = default;
    virtual void disconnect(std::uint64_t id) = 0;
    virtual bool connected(std::uint64_t id) const = 0;
};

// One connected slot. Running emissions share it; ending the connection clears the flag first.
template <class Function>
struct slot
{
    explicit slot(Function f) : function(std::move(f)) {}

    std::atomic<bool> connected{true};
    const Function function;
};

// The slots of one signal in the order they were connected. Ids only grow, so the entries stay
// sorted by id and a connection finds its entry by binary search. An ended connection leaves an
// empty entry behind; the entries are compacted once the empty ones outnumber the others.
template <class Policy, class Function>
class slot_list final : public slot_list_base
{
public:
    using slot_ptr = std::shared_ptr<slot<Function>>;

    std::uint64_t add(Function function)
    {
        auto added = std::make_shared<slot<Function>>(std::move(function));
        snapshot_ptr outdated; // released after the lock
        lock_type lock(m_mutex);
        m_entries.push_back({++m_lastId, std::move(added)});
        ++m_live;
        outdated = std::move(m_snapshot);
        return m_lastId;
    }

    void disconnect(std::uint64_t id) override
    {
        // Released after the lock: the slot's captures may use this signal when they die.
        slot_ptr ended;
        snapshot_ptr outdated;
        lock_type lock(m_mutex);
        const auto entry = find(id);
        if (entry == m_entries.end() || !entry->slot)
            return;
        ended = std::move(entry->slot);
        outdated = std::move(m_snapshot);
        ended->connected.store(false);
        --m_live;
        if (m_entries.size() > 2 * m_live)
            std::erase_if(m_entries, [](const Entry& e) { return !e.slot; });
    }

    bool connected(std::uint64_t id) const override
    {
        lock_type lock(m_mutex);
        const auto entry = find(id);
        return entry != m_entries.end() && entry->slot;
    }

    using snapshot_ptr = std::shared_ptr<const std::vector<slot_ptr>>;

    // The connected slots. The list is made again only at the first emission after a change, so
    // emitting copies one pointer instead of the slots.
    snapshot_ptr copy() const
    {
        lock_type lock(m_mutex);
        if (!m_snapshot) {
            auto slots = std::make_shared<std::vector<slot_ptr>>();
            slots->reserve(m_live);
            for (const Entry& entry : m_entries)
                if (entry.slot)
                    slots->push_back(entry.slot);
            m_snapshot = std::move(slots);
        }
        return m_snapshot;
    }

    std::size_t size() const
    {
        lock_type lock(m_mutex);
        return m_live;
    }

    void clear()
    {
        std::vector<Entry> ended; // released after the lock, as in disconnect
        snapshot_ptr outdated;
        lock_type lock(m_mutex);
        ended.swap(m_entries);
        outdated = std::move(m_snapshot);
        m_live = 0;
        for (const Entry& entry : ended)
            if (entry.slot)
                entry.slot->connected.store(false);
    }

private:
    using lock_type = typename Policy::mutex_lock_type;

    struct Entry
    {
        std::uint64_t id;
        slot_ptr slot;
    };

    auto find(std::uint64_t id) const
    {
        const auto entry = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                            [](const Entry& e, std::uint64_t wanted) { return e.id < wanted; });
        return entry != m_entries.end() && entry->id == id ? entry : m_entries.end();
    }

    auto find(std::uint64_t id)
    {
        const auto found = std::as_const(*this).find(id);
        return m_entries.begin() + (found - m_entries.cbegin());
    }

    mutable typename Policy::mutex_type m_mutex;
    std::vector<Entry> m_entries;
    mutable snapshot_ptr m_snapshot;
    std::size_t m_live = 0;
    std::uint64_t m_lastId = 0;
};

} // namespace detail

class connection
{
public:
    connection() = default;
    connection(std::weak_ptr<detail::slot_list_base> slots, std::uint64_t id) : m_slots(std::move(slots)), m_id(id) {}

    // Ends the connection; does nothing when already ended or the signal is gone.
    void disconnect()
    {
        if (const auto slots = m_slots.lock())
            slots->disconnect(m_id);
        m_slots.reset();
    }

    bool connected() const
    {
        const auto slots = m_slots.lock();
        return slots && slots->connected(m_id);
    }

private:
    std::weak_ptr<detail::slot_list_base> m_slots;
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

    signal_type() = default;
    signal_type(const signal_type&) = delete;
    signal_type& operator=(const signal_type&) = delete;
    // Ends every connection: a running emission calls none of the slots it has not reached yet.
    ~signal_type() { disconnect_all_slots(); }

    template <class Slot>
    connection connect(Slot&& slot) const
    {
        const std::shared_ptr<list_type> slots = list();
        const std::uint64_t id = slots->add(slot_type(std::forward<Slot>(slot)));
        return connection(slots, id);
    }

    void operator()(Args... args) const
    {
        const list_type* slots = m_list.load(std::memory_order_acquire);
        if (!slots)
            return;
        const auto snapshot = slots->copy();
        for (const auto& slot : *snapshot)
            if (slot->connected.load() && slot->function)
                slot->function(args...);
    }

    // Calls every slot even when one throws; onFailure gets each exception.
    template <class OnFailure>
    void call_each(OnFailure&& onFailure, Args... args) const
    {
        const list_type* slots = m_list.load(std::memory_order_acquire);
        if (!slots)
            return;
        const auto snapshot = slots->copy();
        for (const auto& slot : *snapshot)
            if (slot->connected.load() && slot->function) {
                try {
                    slot->function(args...);
                } catch (...) {
                    onFailure(std::current_exception());
                }
            }
    }

    std::size_t slot_count() const
    {
        const auto slots = m_slots.load();
        return slots ? slots->size() : 0;
    }

    void disconnect_all_slots()
    {
        if (const auto slots = m_slots.load())
            slots->clear();
    }

private:
    using list_type = detail::slot_list<Policy, slot_type>;

    std::shared_ptr<list_type> list() const
    {
        std::shared_ptr<list_type> slots = m_slots.load();
        if (!slots) {
            auto made = std::make_shared<list_type>();
            // Another thread may have made one meanwhile: the first one stays.
            if (m_slots.compare_exchange_strong(slots, made))
                slots = std::move(made);
        }
        // Published before any slot is added through it, so an emission that follows sees the slot.
        m_list.store(slots.get(), std::memory_order_release);
        return slots;
    }

    mutable std::atomic<std::shared_ptr<list_type>> m_slots;
    // The list m_slots holds, which is never replaced while the signal lives: emitting reads this
    // plain pointer instead of taking the shared pointer's lock, which every emitting thread would
    // contend for.
    mutable std::atomic<list_type*> m_list{nullptr};
};

template <class Signature>
using signal = signal_type<multithread_policy, Signature>;

template <class Signature>
using unsafe_signal = signal_type<singlethread_policy, Signature>;

} // namespace nod
