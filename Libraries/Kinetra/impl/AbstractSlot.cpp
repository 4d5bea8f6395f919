#include <Kinetra/impl/AbstractSlot.h>

#include <Kinetra/KinetraException.h>

#include <algorithm>

namespace JXV::Kinetra {

void AbstractSlot::addConnection(const std::shared_ptr<Connection>& connection)
{
    if (!connection)
        JXV_THROW(KinetraException, "invalid node");
    if (m_attachmentOrder.emplace(connection.get(), m_nextAttachment).second) {
        ++m_nextAttachment;
        m_connections.push_back(connection);
    }
}

void AbstractSlot::removeConnection(const std::shared_ptr<Connection>& connection)
{
    if (m_attachmentOrder.erase(connection.get()) > 0)
        std::erase(m_connections, connection);
}

std::optional<std::uint64_t> AbstractSlot::attachmentOrder(const Connection* connection) const
{
    const auto found = m_attachmentOrder.find(connection);
    if (found == m_attachmentOrder.end())
        return std::nullopt;
    return found->second;
}

bool AbstractSlot::holds(const std::shared_ptr<Connection>& connection) const
{
    return m_attachmentOrder.contains(connection.get());
}

} // namespace JXV::Kinetra
