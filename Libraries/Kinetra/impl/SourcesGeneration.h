#pragma once

#include <atomic>
#include <cstdint>

namespace JXV::Kinetra {

// Counts the changes that can move or end the source of a connection: a slot's or a node's list of
// connections changed, a chain grew or was taken apart, a node or an output slot ended. Input slots
// keep where their sources' values lie under the count they saw, and look again once it moved, so a
// step reads each value without passing through the connection, its chain and their shares.
class SourcesGeneration
{
public:
    static std::uint64_t current() { return s_count.load(std::memory_order_relaxed); }
    static void advance() { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    // Starts above the zero that a slot's sources are made with, so their first read looks.
    static std::atomic<std::uint64_t> s_count;
};

} // namespace JXV::Kinetra
