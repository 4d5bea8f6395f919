/*
 * Keeps the order of adding through numbers rather than through positions. position() turns a
 * connection into an index, by a scan while the list is short and through the key table later;
 * add(), remove() and order() rest on it. Removal nulls an entry, and closeUp() shifts the rest
 * forward with their numbers unchanged, so table entries stay valid.
 */
#include <Kinetra/impl/ConnectionList.h>

#include <Kinetra/impl/SourcesGeneration.h>

#include <algorithm>
#include <numeric>

namespace JXV::Kinetra {

std::optional<std::size_t> ConnectionList::position(const Connection* connection) const
{
    // Holes are null: a null argument must not find one.
    if (!connection)
        return std::nullopt;
    if (!m_orders) {
        const auto found = std::find_if(m_list.begin(), m_list.end(),
                                        [connection](const auto& entry) { return entry.get() == connection; });
        if (found == m_list.end())
            return std::nullopt;
        return static_cast<std::size_t>(found - m_list.begin());
    }
    const auto found = m_orders->find(connection);
    if (found == m_orders->end())
        return std::nullopt;
    if (dense())
        return static_cast<std::size_t>(found->second);
    // With 17 entries added, the first removed and the holes closed, the numbers run from 1 to 16,
    // so number 5 is found at index 4.
    const auto entry = std::lower_bound(m_listOrders.begin(), m_listOrders.end(), found->second);
    return static_cast<std::size_t>(entry - m_listOrders.begin());
}

bool ConnectionList::add(const std::shared_ptr<Connection>& connection)
{
    if (!connection || contains(connection.get()))
        return false;
    if (!m_orders && m_list.size() == kSearchedLength) {
        m_orders = std::make_unique<std::unordered_map<const Connection*, std::uint64_t>>();
        m_orders->reserve(2 * kSearchedLength);
        for (std::size_t entry = 0; entry < m_list.size(); ++entry)
            if (m_list[entry])
                m_orders->emplace(m_list[entry].get(), dense() ? entry : m_listOrders[entry]);
    }
    if (m_orders)
        m_orders->emplace(connection.get(), m_next);
    // Input slots keep the sources they found until the generation moves, so a changed list must
    // advance it.
    SourcesGeneration::advance();
    m_list.push_back(connection);
    // While dense, m_next equals the new entry's index, so the number need not be stored.
    if (!dense())
        m_listOrders.push_back(m_next);
    ++m_next;
    return true;
}

bool ConnectionList::remove(const Connection* connection)
{
    const std::optional<std::size_t> entry = position(connection);
    if (!entry)
        return false;
    SourcesGeneration::advance();
    // The numbers must be written out before the first hole, since closing up makes index and
    // number differ.
    if (dense()) {
        m_listOrders.resize(m_list.size());
        std::iota(m_listOrders.begin(), m_listOrders.end(), std::uint64_t{0});
    }
    m_list[*entry].reset();
    ++m_holes;
    // The reset above may have destroyed the connection; here its address serves only as a key.
    if (m_orders)
        m_orders->erase(connection);
    // A list emptied entirely needs no pass, and starts again as a short, dense one.
    if (empty()) {
        m_list.clear();
        m_listOrders.clear();
        m_holes = 0;
        m_orders.reset();
        m_next = 0;
    }
    return true;
}

std::optional<std::uint64_t> ConnectionList::order(const Connection* connection) const
{
    const std::optional<std::size_t> entry = position(connection);
    if (!entry)
        return std::nullopt;
    return dense() ? *entry : m_listOrders[*entry];
}

void ConnectionList::closeUp() const
{
    std::size_t kept = 0;
    for (std::size_t entry = 0; entry < m_list.size(); ++entry) {
        if (!m_list[entry])
            continue;
        // Numbers move with their entries: A, hole, C with 0, 1, 2 becomes A, C with 0, 2.
        if (kept != entry) {
            m_list[kept] = std::move(m_list[entry]);
            m_listOrders[kept] = m_listOrders[entry];
        }
        ++kept;
    }
    m_list.resize(kept);
    m_listOrders.resize(kept);
    m_holes = 0;
}

} // namespace JXV::Kinetra
