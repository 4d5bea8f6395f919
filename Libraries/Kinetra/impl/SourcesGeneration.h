#pragma once

#include <Kinetra/KinetraExport.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

namespace JXV::Kinetra {

class IOutputSlot;

// Counts the changes that can move or end the source of a connection: a slot's or a node's list of
// connections changed, a chain grew or was taken apart, a node or an output slot ended. Input slots
// keep where their sources' values lie under the count they saw, and look again once it moved, so a
// step reads each value without passing through the connection, its chain and their shares.
class JXV_KINETRA_EXPORT SourcesGeneration
{
public:
    static std::uint64_t current() { return s_count.load(std::memory_order_relaxed); }
    static void advance() { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    // Starts above the zero that a slot's sources are made with, so their first read looks.
    static std::atomic<std::uint64_t> s_count;
};

// Counts the changes of what a node can read: an output slot's value, an input slot's default, a
// property's value. While it stays over a node's process, that process changed none of them, so the
// nodes it feeds read what they read before; the simulator leaves such nodes be (nodes that say
// they give the same result again from the same inputs). While a thread keeps a log, its changes
// are listed there too: the output slot whose value changed, or null for anything else.
class JXV_KINETRA_EXPORT ValueChanges
{
public:
    using Log = std::vector<const IOutputSlot*>;

    static std::uint64_t current() { return s_count.load(std::memory_order_relaxed); }
    static void advance(const IOutputSlot* slot = nullptr)
    {
        s_count.fetch_add(1, std::memory_order_relaxed);
        if (Log* log = s_log)
            log->push_back(slot);
    }
    // The calling thread's log, or none.
    static void setLog(Log* log) { s_log = log; }

    // Advances unless after holds the very same value as before, bit for bit (so 0.0 and -0.0, or
    // two NaNs, differ; a type that cannot be compared so always counts as changed).
    template <class T>
    static void note(const std::optional<T>& before, const std::optional<T>& after,
                     const IOutputSlot* slot = nullptr)
    {
        if (before.has_value() != after.has_value() || (before && !identical(*before, *after)))
            advance(slot);
    }
    template <class T>
    static void note(const T& before, const T& after)
    {
        if (!identical(before, after))
            advance();
    }

private:
    template <class T>
    static bool identical(const T& left, const T& right)
    {
        if constexpr (std::is_trivially_copyable_v<T>)
            return std::memcmp(&left, &right, sizeof(T)) == 0;
        else
            return false;
    }

    static std::atomic<std::uint64_t> s_count;
    static thread_local Log* s_log;
};

} // namespace JXV::Kinetra
