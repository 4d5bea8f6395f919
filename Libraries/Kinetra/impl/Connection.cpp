/*
 * Keeps the two ends of a connection as chains of weak node references, each with a parallel list
 * of slot paths or names whose last entry is the innermost. Nodes attach themselves through
 * addSourceNode and addTargetNode, and the slot getters ask the innermost node for its slot on
 * each call. disconnect unwinds both chains and calls into the nodes, which query this connection
 * for its current end while it does so.
 */
#include <Kinetra/Connection.h>

#include <Kinetra/ISlot.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/SourcesGeneration.h>

#include <utility>

namespace JXV::Kinetra {

namespace {

// An expired node becomes a null entry instead of being dropped, so places still match the chain:
// an outer node with a destroyed inner one gives {outer, null}. Callers must check the entries.
std::vector<std::shared_ptr<INode>> locked(const std::vector<std::weak_ptr<INode>>& chain)
{
    std::vector<std::shared_ptr<INode>> nodes;
    nodes.reserve(chain.size());
    for (const auto& node : chain)
        nodes.push_back(node.lock());
    return nodes;
}

} // namespace

void Connection::addSourceNode(const std::shared_ptr<INode>& node, const SlotPath& path,
                               const std::shared_ptr<IOutputSlot>& slot)
{
    m_sourceNodes.push_back(node);
    m_sourcePaths.push_back(path);
    // The same test as rememberSourceSlot's: a slot only the caller holds is not the node's.
    m_rememberedSlot.reset();
    // The caller's own pointer counts as one owner, so only a count of 2 or more shows that
    // something else keeps the slot.
    if (slot && slot.use_count() > 1) {
        m_rememberedSlot = slot;
        m_rememberedSlotAddress = slot.get();
    }
    SourcesGeneration::advance();
}

void Connection::addTargetNode(const std::shared_ptr<INode>& node, const std::string& slotName)
{
    m_targetNodes.push_back(node);
    m_targetSlotNames.push_back(slotName);
}

std::shared_ptr<INode> Connection::sourceNode()
{
    return std::const_pointer_cast<INode>(std::as_const(*this).sourceNode());
}

std::shared_ptr<const INode> Connection::sourceNode() const
{
    std::shared_ptr<INode> node = innermostSourceNode();
    if (!node)
        KINETRA_THROW("No valid source node set.");
    return node;
}

std::shared_ptr<INode> Connection::targetNode()
{
    return std::const_pointer_cast<INode>(std::as_const(*this).targetNode());
}

std::shared_ptr<const INode> Connection::targetNode() const
{
    std::shared_ptr<INode> node = innermostTargetNode();
    if (!node)
        KINETRA_THROW("No valid target node set.");
    return node;
}

std::shared_ptr<IOutputSlot> Connection::sourceSlot() const
{
    const std::shared_ptr<INode> node = innermostSourceNode();
    if (!node)
        KINETRA_THROW("No valid source slot set.");
    // The path at the back belongs to the innermost node, as both lists are pushed and popped
    // together.
    return node->outputSlot(m_sourcePaths.back());
}

const IOutputSlot* Connection::rememberSourceSlot() const
{
    const std::shared_ptr<INode> node = innermostSourceNode();
    if (!node)
        return nullptr;
    const std::shared_ptr<IOutputSlot> slot = node->outputSlot(m_sourcePaths.back());
    m_rememberedSlot = slot;
    m_rememberedSlotAddress = slot.get();
    // A slot the node does not keep (made for this one call) is gone once this returns.
    return slot && slot.use_count() > 1 ? m_rememberedSlotAddress : nullptr;
}

std::shared_ptr<IInputSlot> Connection::targetSlot() const
{
    const std::shared_ptr<INode> node = innermostTargetNode();
    if (!node)
        KINETRA_THROW("No valid target slot set.");
    return node->inputSlot(m_targetSlotNames.back());
}

std::vector<std::shared_ptr<INode>> Connection::sourceNodes() const { return locked(m_sourceNodes); }

std::vector<std::shared_ptr<INode>> Connection::targetNodes() const { return locked(m_targetNodes); }

void Connection::disconnect()
{
    // Makes a repeated call harmless, and returns before shared_from_this, which needs a shared
    // owner.
    if (m_sourceNodes.empty() && m_targetNodes.empty())
        return;
    // Also keeps the connection alive while the nodes let it go.
    const std::shared_ptr<Connection> self = shared_from_this();
    // Innermost first: each removal makes the next outer node the one its own disconnect meets last.
    m_rememberedSlot.reset();
    SourcesGeneration::advance();
    while (!m_sourceNodes.empty()) {
        // The node must still be at the back during this call: its disconnectOutgoing compares
        // itself with sourceNode() and finds the slot through sourceSlot(). Hence the pops come
        // after it. An expired node is just popped.
        if (const std::shared_ptr<INode> node = m_sourceNodes.back().lock())
            node->disconnectOutgoing(self);
        m_sourceNodes.pop_back();
        m_sourcePaths.pop_back();
    }
    while (!m_targetNodes.empty()) {
        if (const std::shared_ptr<INode> node = m_targetNodes.back().lock())
            node->disconnectIncoming(self);
        m_targetNodes.pop_back();
        m_targetSlotNames.pop_back();
    }
}

bool Connection::operator==(const Connection& other) const
{
    // The whole path and name chains are compared, but only the innermost nodes. The chains come
    // first, so a mismatch there returns false before sourceNode() or targetNode() can throw for a
    // missing end.
    return m_sourcePaths == other.m_sourcePaths && m_targetSlotNames == other.m_targetSlotNames &&
           sourceNode()->equals(*other.sourceNode()) && targetNode()->equals(*other.targetNode());
}

} // namespace JXV::Kinetra
