#include <Kinetra/impl/ConnectionList.h>

#include <Kinetra/impl/SourcesGeneration.h>

#include <algorithm>

namespace JXV::Kinetra {

bool ConnectionList::add(const std::shared_ptr<Connection>& connection)
{
    if (!connection || !m_orders.emplace(connection.get(), m_next).second)
        return false;
    SourcesGeneration::advance();
    m_list.push_back(connection);
    m_listOrders.push_back(m_next++);
    return true;
}

bool ConnectionList::remove(const Connection* connection)
{
    const auto found = m_orders.find(connection);
    if (found == m_orders.end())
        return false;
    SourcesGeneration::advance();
    const auto entry = std::lower_bound(m_listOrders.begin(), m_listOrders.end(), found->second);
    m_list[static_cast<std::size_t>(entry - m_listOrders.begin())].reset();
    ++m_holes;
    m_orders.erase(found);
    // A list emptied entirely needs no pass.
    if (m_orders.empty()) {
        m_list.clear();
        m_listOrders.clear();
        m_holes = 0;
    }
    return true;
}

std::optional<std::uint64_t> ConnectionList::order(const Connection* connection) const
{
    const auto found = m_orders.find(connection);
    if (found == m_orders.end())
        return std::nullopt;
    return found->second;
}

void ConnectionList::closeUp() const
{
    std::size_t kept = 0;
    for (std::size_t entry = 0; entry < m_list.size(); ++entry) {
        if (!m_list[entry])
            continue;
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
