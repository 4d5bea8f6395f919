// Connection, one output slot of a source node joined to one input slot of a target node.
#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/KinetraExport.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::Kinetra {

// One output slot of a source node joined to one input slot of a target node. Each side records the
// chain of nodes the connection passes, outermost first: virtual nodes forward it to an inner node,
// and the last (innermost) node of each chain carries the value. Nodes are referred to weakly.
class JXV_KINETRA_EXPORT Connection : public std::enable_shared_from_this<Connection>
{
public:
    // slot: the node's output at path, when the caller holds it; remembered if the node keeps it.
    void addSourceNode(const std::shared_ptr<INode>& node, const SlotPath& path,
                       const std::shared_ptr<IOutputSlot>& slot = nullptr);
    void addTargetNode(const std::shared_ptr<INode>& node, const std::string& slotName);

    // The innermost nodes and slots; each fails when its chain is empty or its node gone.
    std::shared_ptr<INode> sourceNode();
    std::shared_ptr<const INode> sourceNode() const;
    std::shared_ptr<INode> targetNode();
    std::shared_ptr<const INode> targetNode() const;
    std::shared_ptr<IOutputSlot> sourceSlot() const;
    // The innermost source slot for reading values, without taking a share of it: null when the
    // chain is empty, its node gone or the node keeps no lasting slot there (sourceSlot then
    // answers). Found once and remembered while node and slot live.
    const IOutputSlot* rememberedSourceSlot() const
    {
        if (!m_sourceNodes.empty() && !m_sourceNodes.back().expired() && !m_rememberedSlot.expired())
            return m_rememberedSlotAddress;
        return rememberSourceSlot();
    }
    std::shared_ptr<IInputSlot> targetSlot() const;

    // The chains locked, outermost first; a node that is gone is a null entry.
    std::vector<std::shared_ptr<INode>> sourceNodes() const;
    std::vector<std::shared_ptr<INode>> targetNodes() const;
    // The innermost nodes, null when the chain is empty or its node gone.
    std::shared_ptr<INode> innermostSourceNode() const { return m_sourceNodes.empty() ? nullptr : m_sourceNodes.back().lock(); }
    std::shared_ptr<INode> innermostTargetNode() const { return m_targetNodes.empty() ? nullptr : m_targetNodes.back().lock(); }
    const std::vector<SlotPath>& sourcePaths() const { return m_sourcePaths; }
    const std::vector<std::string>& targetSlotNames() const { return m_targetSlotNames; }

    // A breaker: the ordering of nodes ignores it.
    bool ignoreDuringNodeSequenceCalculation() const { return m_ignoreDuringNodeSequenceCalculation; }
    void setIgnoreDuringNodeSequenceCalculation(bool ignore) { m_ignoreDuringNodeSequenceCalculation = ignore; }

    // Detaches the connection from every node of both chains, innermost first; the chains end empty.
    void disconnect();

    // Same paths and slot names, equal innermost nodes; the flag is not compared.
    bool operator==(const Connection& other) const;

private:
    std::vector<std::weak_ptr<INode>> m_sourceNodes;
    std::vector<std::weak_ptr<INode>> m_targetNodes;
    std::vector<SlotPath> m_sourcePaths;
    const IOutputSlot* rememberSourceSlot() const;

    mutable std::weak_ptr<IOutputSlot> m_rememberedSlot;
    mutable const IOutputSlot* m_rememberedSlotAddress = nullptr;
    std::vector<std::string> m_targetSlotNames;
    bool m_ignoreDuringNodeSequenceCalculation = false;
};

} // namespace JXV::Kinetra
