// The connection half of AbstractNode: attaching, detaching, dependency queries and resolving.
#include <Kinetra/impl/AbstractNode.h>

#include <Kinetra/Connection.h>
#include <Kinetra/ISlot.h>
#include <Kinetra/KinetraException.h>

#include <algorithm>

namespace JXV::Kinetra {

void AbstractNode::connect(const std::shared_ptr<Connection>& connection, const std::string& inputSlotName)
{
    const std::shared_ptr<IInputSlot> slot = inputSlot(inputSlotName);
    slot->addConnection(connection);
    addIncomingConnection(connection);
    connection->addTargetNode(shared_from_this(), inputSlotName);
}

void AbstractNode::connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath)
{
    const std::shared_ptr<IOutputSlot> slot = outputSlot(outputSlotPath);
    slot->addConnection(connection);
    addOutgoingConnection(connection);
    // The slot found here is the one the first read would look up again, if this node stays innermost.
    connection->addSourceNode(shared_from_this(), outputSlotPath, slot);
}

void AbstractNode::disconnectOutgoing(const std::shared_ptr<Connection>& connection)
{
    if (connection->sourceNode().get() != static_cast<const INode*>(this))
        KINETRA_THROW("Trying to disconnect from not-connected node");
    connection->sourceSlot()->removeConnection(connection);
    removeOutgoingConnection(connection);
}

void AbstractNode::disconnectIncoming(const std::shared_ptr<Connection>& connection)
{
    if (connection->targetNode().get() != static_cast<const INode*>(this))
        KINETRA_THROW("Trying to disconnect from not-connected node");
    connection->targetSlot()->removeConnection(connection);
    removeIncomingConnection(connection);
}

void AbstractNode::addIncomingConnection(const std::shared_ptr<Connection>& connection)
{
    m_incomingConnections.push_back(connection);
}

void AbstractNode::addOutgoingConnection(const std::shared_ptr<Connection>& connection)
{
    m_outgoingConnections.add(connection);
}

void AbstractNode::removeIncomingConnection(const std::shared_ptr<Connection>& connection)
{
    // An expired entry locks to null, so only an empty argument takes it out.
    std::erase_if(m_incomingConnections, [&connection](const std::weak_ptr<Connection>& entry) {
        return entry.lock() == connection;
    });
}

void AbstractNode::removeOutgoingConnection(const std::shared_ptr<Connection>& connection)
{
    m_outgoingConnections.remove(connection.get());
}

bool AbstractNode::isDependent() const { return !m_incomingConnections.empty(); }

std::vector<std::shared_ptr<INode>> AbstractNode::dependentNodes()
{
    std::vector<std::shared_ptr<INode>> nodes;
    nodes.reserve(m_outgoingConnections.size());
    for (const auto& connection : m_outgoingConnections.list())
        nodes.push_back(connection->targetNode());
    return nodes;
}

bool AbstractNode::resolve()
{
    if (isDependent())
        KINETRA_THROW("Dependent nodes cannot be resolved");
    const std::vector<std::shared_ptr<Connection>> outgoing = outgoingConnections();
    if (outgoing.empty())
        return true;
    process();
    // A target slot fed by this connection alone takes the value as its default and detaches it.
    for (const auto& connection : outgoing)
        connection->targetSlot()->resolve(connection);
    return dependentNodes().empty();
}

std::size_t AbstractNode::incomingNonBreakerConnectionsCount() const
{
    // Only connections that still exist count: an entry can outlive its connection when the source
    // node went without detaching it.
    return std::count_if(m_incomingConnections.begin(), m_incomingConnections.end(),
                         [](const std::weak_ptr<Connection>& entry) {
                             const auto connection = entry.lock();
                             return connection && !connection->ignoreDuringNodeSequenceCalculation();
                         });
}

std::vector<std::shared_ptr<Connection>> AbstractNode::outgoingConnections() { return m_outgoingConnections.list(); }

std::vector<std::shared_ptr<const Connection>> AbstractNode::outgoingConnections() const
{
    const auto& list = m_outgoingConnections.list();
    return {list.begin(), list.end()};
}

} // namespace JXV::Kinetra
