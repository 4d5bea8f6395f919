#pragma once

#include <Kinetra/Json.h>
#include <Lexica/UniString.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra {

class BehaviorGraph;
class Connection;
class IInputSlot;
class IOutputSlot;
class IProperty;
template <class T>
class InputSlot;
template <class T>
class AllInputSlot;
template <class T>
class OutputSlot;

// An output slot name followed by sub-slot names.
using SlotPath = std::vector<std::string>;

// A node of a behaviour graph: identity, named slots and properties, connections and evaluation.
class INode
{
public:
    // Input slots may keep where a node's output values lie: a node's end tells them to look again.
    virtual ~INode();

    // Structural: names, ids, slots and properties; never connections or persistent IDs.
    virtual bool equals(const INode& other) const = 0;
    virtual std::string type() const = 0;
    virtual const std::optional<std::string>& name() const = 0;
    virtual void setName(const std::optional<std::string>& name) = 0;
    virtual const std::optional<UniString>& id() const = 0;
    // Kept weakly; an empty pointer clears the link.
    virtual void setGraph(const std::shared_ptr<BehaviorGraph>& graph) = 0;
    virtual std::shared_ptr<BehaviorGraph> graph() = 0;
    virtual void connect(const std::shared_ptr<Connection>& connection, const std::string& inputSlotName) = 0;
    virtual std::shared_ptr<IInputSlot> inputSlot(const std::string& name) = 0;
    virtual std::shared_ptr<const IInputSlot> inputSlot(const std::string& name) const = 0;
    virtual std::map<std::string, std::shared_ptr<IInputSlot>> inputSlots() const = 0;
    virtual void connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath) = 0;
    virtual void disconnectOutgoing(const std::shared_ptr<Connection>& connection) = 0;
    virtual void disconnectIncoming(const std::shared_ptr<Connection>& connection) = 0;
    virtual std::shared_ptr<IOutputSlot> outputSlot(const SlotPath& path) = 0;
    virtual std::shared_ptr<const IOutputSlot> outputSlot(const SlotPath& path) const = 0;
    virtual std::map<std::string, std::shared_ptr<IProperty>> properties() const = 0;
    virtual std::shared_ptr<IProperty> property(const std::string& name) = 0;
    virtual std::shared_ptr<const IProperty> property(const std::string& name) const = 0;
    virtual bool isAtomic() const = 0;
    virtual bool isSystemNode() const = 0;
    virtual std::optional<UniString> persistentID() const = 0;
    virtual void setPersistentID(const UniString& persistentID) = 0;
    virtual bool isDependent() const = 0;
    virtual std::vector<std::shared_ptr<INode>> dependentNodes() = 0;
    virtual bool resolve() = 0;
    virtual std::size_t incomingNonBreakerConnectionsCount() const = 0;
    virtual std::vector<std::shared_ptr<Connection>> outgoingConnections() = 0;
    virtual std::vector<std::shared_ptr<const Connection>> outgoingConnections() const = 0;
    virtual void process() = 0;

    // Typed lookups that node code uses on itself; they fail when the slot is missing or of another
    // class. Defined with the slot templates (impl/TypedSlotLookups.h).
    template <class T>
    std::shared_ptr<InputSlot<T>> inputSlot(const std::string& name);
    template <class T>
    std::shared_ptr<AllInputSlot<T>> allInputSlot(const std::string& name);
    template <class T>
    std::shared_ptr<OutputSlot<T>> outputSlot(const SlotPath& path);
};

// The node entry of the behaviour graph JSON: "type", "id", "name", the properties by name, then the
// input slots' defaults as "I:" + slot name by name; empty values are left out.
void to_json(Json& json, const INode& node);

} // namespace JXV::Kinetra
