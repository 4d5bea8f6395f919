#pragma once

#include <Kinetra/KinetraExport.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace JXV::Kinetra {

class Connection;

// Connections in the order they were added, each once, with keyed membership and removal. A page
// node's outputs feed every item on its page, and the optimiser detaches those connections one by
// one: a removal leaves a hole that the next read of the list closes up, so detaching a run of
// connections costs one pass over the list instead of one per connection. Most lists hold one or two
// connections: those are searched, and the key table is made only once a list grows long, so a graph
// of thousands of nodes does not carry a table per slot.
class JXV_KINETRA_EXPORT ConnectionList
{
public:
    // False when the connection is held already (or null).
    bool add(const std::shared_ptr<Connection>& connection);
    // False when it is not held.
    bool remove(const Connection* connection);
    bool contains(const Connection* connection) const { return position(connection).has_value(); }
    // A number that grows with the order of adding, for a connection held.
    std::optional<std::uint64_t> order(const Connection* connection) const;
    std::size_t size() const { return m_list.size() - m_holes; }
    bool empty() const { return size() == 0; }

    const std::vector<std::shared_ptr<Connection>>& list() const
    {
        if (m_holes > 0)
            closeUp();
        return m_list;
    }

private:
    // Lists up to this long (holes included) are searched; a longer one is keyed.
    static constexpr std::size_t kSearchedLength = 16;

    // Where the connection stands in m_list, holes counted.
    std::optional<std::size_t> position(const Connection* connection) const;
    void closeUp() const;

    // Until the first removal every entry's order number is its position.
    bool dense() const { return m_listOrders.empty(); }

    // The list with holes where connections were removed, and beside it, from the first removal on,
    // each entry's order number (ascending, so a removal finds its entry by a binary search).
    mutable std::vector<std::shared_ptr<Connection>> m_list;
    mutable std::vector<std::uint64_t> m_listOrders;
    mutable std::size_t m_holes = 0;
    // Each held connection's order number, once the list outgrew kSearchedLength.
    std::unique_ptr<std::unordered_map<const Connection*, std::uint64_t>> m_orders;
    std::uint64_t m_next = 0;
};

} // namespace JXV::Kinetra
