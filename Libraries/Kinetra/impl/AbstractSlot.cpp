#include <Kinetra/impl/AbstractSlot.h>

#include <Kinetra/KinetraException.h>

namespace JXV::Kinetra {

void AbstractSlot::addConnection(const std::shared_ptr<Connection>& connection)
{
    if (!connection)
        JXV_THROW(KinetraException, "invalid node");
    m_connections.add(connection);
}

void AbstractSlot::removeConnection(const std::shared_ptr<Connection>& connection)
{
    m_connections.remove(connection.get());
}

std::optional<std::uint64_t> AbstractSlot::attachmentOrder(const Connection* connection) const
{
    return m_connections.order(connection);
}

bool AbstractSlot::holds(const std::shared_ptr<Connection>& connection) const
{
    return m_connections.contains(connection.get());
}

} // namespace JXV::Kinetra
