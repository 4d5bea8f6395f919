#include <Kinetra/impl/AbstractSlot.h>

#include <Kinetra/KinetraException.h>

#include <algorithm>

namespace JXV::Kinetra {

void AbstractSlot::addConnection(const std::shared_ptr<Connection>& connection)
{
    if (!connection)
        JXV_THROW(KinetraException, "invalid node");
    if (!holds(connection))
        m_connections.push_back(connection);
}

void AbstractSlot::removeConnection(const std::shared_ptr<Connection>& connection)
{
    std::erase(m_connections, connection);
}

bool AbstractSlot::holds(const std::shared_ptr<Connection>& connection) const
{
    return std::find(m_connections.begin(), m_connections.end(), connection) != m_connections.end();
}

} // namespace JXV::Kinetra
