#include <Kinetra/impl/AbstractSlot.h>

#include <Kinetra/KinetraException.h>

namespace JXV::Kinetra {

const std::vector<std::shared_ptr<Connection>>& AbstractSlot::noConnections()
{
    // Never destroyed: a slot may be asked while the process ends.
    static const auto* none = new std::vector<std::shared_ptr<Connection>>();
    return *none;
}

void AbstractSlot::addConnection(const std::shared_ptr<Connection>& connection)
{
    if (!connection)
        JXV_THROW(KinetraException, "invalid node");
    if (!m_connections)
        m_connections = std::make_unique<ConnectionList>();
    m_connections->add(connection);
}

void AbstractSlot::removeConnection(const std::shared_ptr<Connection>& connection)
{
    if (m_connections)
        m_connections->remove(connection.get());
}

std::optional<std::uint64_t> AbstractSlot::attachmentOrder(const Connection* connection) const
{
    return m_connections ? m_connections->order(connection) : std::nullopt;
}

bool AbstractSlot::holds(const std::shared_ptr<Connection>& connection) const
{
    return m_connections && m_connections->contains(connection.get());
}

} // namespace JXV::Kinetra
