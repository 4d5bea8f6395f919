// INode, a node of a behaviour graph: identity, named slots and properties, connections and evaluation.
#pragma once

#include <Kinetra/Json.h>
#include <Kinetra/KinetraExport.h>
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
// Every failure below is a KinetraException unless another exception is named.
class JXV_KINETRA_EXPORT INode
{
public:
    // Input slots may keep where a node's output values lie: a node's end tells them to look again.
    virtual ~INode();

    // Structural equality: name, id, slots (input slots by their defaults) and properties by name;
    // never connections or persistent IDs.
    virtual bool equals(const INode& other) const = 0;
    // The node's full type text: its kind's type id, for value-typed kinds followed by the value
    // type ("int", "sum:vec2").
    virtual std::string type() const = 0;
    virtual const std::optional<std::string>& name() const = 0;
    virtual void setName(const std::optional<std::string>& name) = 0;
    // The id the graph's JSON gives the node; empty for a node made without one.
    virtual const std::optional<UniString>& id() const = 0;
    // Kept weakly; an empty pointer clears the link.
    virtual void setGraph(const std::shared_ptr<BehaviorGraph>& graph) = 0;
    // The graph the node belongs to, or null once that graph is gone.
    virtual std::shared_ptr<BehaviorGraph> graph() = 0;
    // Ends connection at the named input slot and appends this node to the connection's target
    // chain; fails with "Input slot '<name>' not found in node '<node name>'" ("... in anonymous
    // node" for a node without a name) when there is none.
    virtual void connect(const std::shared_ptr<Connection>& connection, const std::string& inputSlotName) = 0;
    // The named input slot; fails as connect does when there is none.
    virtual std::shared_ptr<IInputSlot> inputSlot(const std::string& name) = 0;
    virtual std::shared_ptr<const IInputSlot> inputSlot(const std::string& name) const = 0;
    // All input slots by name, in byte-wise order of the names.
    virtual std::map<std::string, std::shared_ptr<IInputSlot>> inputSlots() const = 0;
    // Starts connection at the output slot or sub-slot at the path and appends this node to the
    // connection's source chain. Fails with "Invalid output slot id" for an empty path, "Output slot
    // '<path>' not found in node '<node name>'" when the first name is no output slot, and "No sub
    // slot found for '<name>'" when a later name is no sub-slot of the slot before it.
    virtual void connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath) = 0;
    // Detach a connection that starts (ends) at this node from its slot and from this node's
    // lists; fail with "Trying to disconnect from not-connected node" for any other connection.
    virtual void disconnectOutgoing(const std::shared_ptr<Connection>& connection) = 0;
    virtual void disconnectIncoming(const std::shared_ptr<Connection>& connection) = 0;
    // The output slot or sub-slot at the path; fails as connect does when there is none.
    virtual std::shared_ptr<IOutputSlot> outputSlot(const SlotPath& path) = 0;
    virtual std::shared_ptr<const IOutputSlot> outputSlot(const SlotPath& path) const = 0;
    // The node's settings by JSON key; property(name) fails with "Property '<name>' not found in
    // node '<node name>'" when there is none.
    virtual std::map<std::string, std::shared_ptr<IProperty>> properties() const = 0;
    virtual std::shared_ptr<IProperty> property(const std::string& name) = 0;
    virtual std::shared_ptr<const IProperty> property(const std::string& name) const = 0;
    // Atomic nodes compute in process(); a virtual node (not atomic) only holds an inner graph.
    virtual bool isAtomic() const = 0;
    // One of the graph's one-per-id nodes (camera, clock, browser, input event handler), whose id is
    // its type id.
    virtual bool isSystemNode() const = 0;
    // The node's identity in an exported document (connection end points, error texts): empty until
    // the exporter sets it. A system node's is "S:" + its id, and setting it fails with "Persistent
    // ID of system nodes are const".
    virtual std::optional<UniString> persistentID() const = 0;
    virtual void setPersistentID(const UniString& persistentID) = 0;
    // Dependent: some connection ends at this node, so its inputs are not constants.
    virtual bool isDependent() const = 0;
    // The target node of each outgoing connection, in connection order (a node may repeat).
    virtual std::vector<std::shared_ptr<INode>> dependentNodes() = 0;
    // Constant folding for the graph optimiser, only on a node that is not dependent (else it fails
    // with "Dependent nodes cannot be resolved"): processes the node once and hands each outgoing
    // connection to its target slot, which takes the value as its default where it can. True when no
    // dependent node remains, so the node can go; a node whose output varies over time answers false.
    virtual bool resolve() = 0;
    // Incoming connections that still exist and count for the process order (those not marked
    // "ignoreDuringNodeSequenceCalculation").
    virtual std::size_t incomingNonBreakerConnectionsCount() const = 0;
    // In connection order.
    virtual std::vector<std::shared_ptr<Connection>> outgoingConnections() = 0;
    virtual std::vector<std::shared_ptr<const Connection>> outgoingConnections() const = 0;
    // Computes the output slots' values from the input slots' current values and the properties.
    // Called in the graph's process order, so every source of a non-breaker connection has been
    // processed first in this step. A node that is not atomic computes nothing and fails with
    // NotImplementedException.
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
JXV_KINETRA_EXPORT void to_json(Json& json, const INode& node);

} // namespace JXV::Kinetra
