#pragma once

#include <Kinetra/INode.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/ConnectionList.h>
#include <Kinetra/impl/SharedObjectBase.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra {

// Everything of a node that does not depend on its kind: the slot and property registries with their
// lookups, identity, structural equality and the connection lists.
class JXV_KINETRA_EXPORT AbstractNode : public virtual INode, public MyEnableShared<AbstractNode>
{
public:
    using InputSlotMap = std::map<std::string, std::shared_ptr<IInputSlot>>;
    using OutputSlotMap = std::map<std::string, std::shared_ptr<IOutputSlot>>;
    using PropertyMap = std::map<std::string, std::shared_ptr<IProperty>>;

    // The typed lookups beside the overrides below.
    using INode::inputSlot;
    using INode::outputSlot;

    bool equals(const INode& other) const override;
    const std::optional<std::string>& name() const override;
    void setName(const std::optional<std::string>& name) override;
    const std::optional<UniString>& id() const override;
    void setGraph(const std::shared_ptr<BehaviorGraph>& graph) override;
    std::shared_ptr<BehaviorGraph> graph() override;
    void connect(const std::shared_ptr<Connection>& connection, const std::string& inputSlotName) override;
    std::shared_ptr<IInputSlot> inputSlot(const std::string& name) override;
    std::shared_ptr<const IInputSlot> inputSlot(const std::string& name) const override;
    InputSlotMap inputSlots() const override;
    void connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath) override;
    void disconnectOutgoing(const std::shared_ptr<Connection>& connection) override;
    void disconnectIncoming(const std::shared_ptr<Connection>& connection) override;
    std::shared_ptr<IOutputSlot> outputSlot(const SlotPath& path) override;
    std::shared_ptr<const IOutputSlot> outputSlot(const SlotPath& path) const override;
    PropertyMap properties() const override;
    std::shared_ptr<IProperty> property(const std::string& name) override;
    std::shared_ptr<const IProperty> property(const std::string& name) const override;
    std::optional<UniString> persistentID() const override;
    void setPersistentID(const UniString& persistentID) override;
    bool isDependent() const override;
    std::vector<std::shared_ptr<INode>> dependentNodes() override;
    bool resolve() override;
    std::size_t incomingNonBreakerConnectionsCount() const override;
    std::vector<std::shared_ptr<Connection>> outgoingConnections() override;
    // outgoingConnections without a copy; holds until the next change of the list.
    const std::vector<std::shared_ptr<Connection>>& outgoingConnectionList() const { return m_outgoingConnections.list(); }
    std::vector<std::shared_ptr<const Connection>> outgoingConnections() const override;
    // Kinds that can be evaluated supply their own; the default refuses.
    void process() override;
    // The kind's share of equality, asked last.
    virtual bool internalEquals(const INode& other) const = 0;
    // True when processing again while nothing the node reads changed leaves its outputs and its
    // state exactly as they are, so a step may pass it by. Kinds that count, keep time or read more
    // than their slots and properties answer false.
    virtual bool repeatsItsResult() const { return false; }

    // Registration: an empty pointer or name fails; a name already present keeps its first object.
    void addInputSlot(const std::shared_ptr<IInputSlot>& slot, const std::string& name);
    void addOutputSlot(const std::shared_ptr<IOutputSlot>& slot, const std::string& name);
    void addProperty(const std::shared_ptr<IProperty>& property, const std::string& name);

    // The lookups behind inputSlot and outputSlot; with allowMissing a missing slot gives an empty
    // pointer instead of an error (a missing sub-slot always fails).
    std::shared_ptr<IInputSlot> searchInputSlot(const std::string& name, bool allowMissing) const;
    std::shared_ptr<IOutputSlot> searchOutputSlot(const SlotPath& path, bool allowMissing) const;
    std::shared_ptr<IProperty> searchProperty(const std::string& name) const;
    // The top-level output slot of that name, or null; nothing is made.
    const IOutputSlot* findOutputSlot(const std::string& name) const
    {
        const auto found = m_outputSlots.find(name);
        return found == m_outputSlots.end() ? nullptr : found->second.get();
    }

    InputSlotMap inputSlots();
    OutputSlotMap outputSlots();
    // outputSlots without a copy.
    const OutputSlotMap& outputSlotMap() const { return m_outputSlots; }

    void addIncomingConnection(const std::shared_ptr<Connection>& connection);
    void addOutgoingConnection(const std::shared_ptr<Connection>& connection);
    // Takes out every entry of this connection; an expired incoming entry goes only for an empty argument.
    void removeIncomingConnection(const std::shared_ptr<Connection>& connection);
    void removeOutgoingConnection(const std::shared_ptr<Connection>& connection);

protected:
    explicit AbstractNode(std::optional<UniString> id = std::nullopt);

    // "node '<name>'" or "anonymous node", for error texts.
    std::string nodeText() const;

private:
    std::optional<std::string> m_name;
    std::optional<UniString> m_id;
    std::optional<UniString> m_persistentID;
    std::weak_ptr<BehaviorGraph> m_graph;
    InputSlotMap m_inputSlots;
    OutputSlotMap m_outputSlots;
    PropertyMap m_properties;
    std::vector<std::weak_ptr<Connection>> m_incomingConnections;
    // Each connection once: a page node feeds every item on its page, and folding detaches them.
    ConnectionList m_outgoingConnections;
};

} // namespace JXV::Kinetra
