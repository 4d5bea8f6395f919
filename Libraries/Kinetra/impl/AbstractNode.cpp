/*
 * Keeps a node's slots and properties in maps by name and serves lookups, comparison and Json
 * output from them. Registration refuses null objects and empty names, so a lookup that succeeds
 * gives a usable pointer, and the public lookups throw on an unknown name instead of returning
 * null. Comparison and output walk the same maps in name order. The owning graph is held weakly,
 * so a node does not keep its graph alive.
 */
#include <Kinetra/impl/AbstractNode.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/IProperty.h>
#include <Kinetra/ISlot.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/Utils.h>

#include <Core/NotImplementedException.h>

#include <utility>

namespace JXV::Kinetra {

namespace {

// Null, {} and [] carry nothing and stay out of a node entry; "", 0 and false are values.
bool isEmptyNodeEntryValue(const Json& value)
{
    return value.is_null() || (value.is_object() && value.empty()) || (value.is_array() && value.empty());
}

// A value that cannot be written (a non-finite number) fails naming the entry it belongs to.
template <class Write>
Json exportedEntry(const std::string& key, Write write)
{
    // Only the error text changes: a failing default of input slot "x" is reported as "Cannot
    // export 'I:x': " followed by the cause.
    try {
        return write();
    } catch (const KinetraException& error) {
        KINETRA_THROW("Cannot export '" + key + "': " + error.what());
    }
}

// Same names, each entry equal to the other's entry of that name (the maps are in name order).
template <class Map>
bool registriesEqual(const Map& mine, const Map& theirs)
{
    // Only the entries of the first map are walked, so the sizes must have been compared before:
    // {a} against {a, b} would pass here.
    for (const auto& [name, entry] : mine) {
        const auto other = theirs.find(name);
        if (other == theirs.end() || !entry->equals(*other->second))
            return false;
    }
    return true;
}

// Why a registration is refused (the pointer is checked first), or null when it is not.
const char* registrationError(const void* object, const std::string& name, const char* invalidObject,
                              const char* invalidName)
{
    if (!object)
        return invalidObject;
    return name.empty() ? invalidName : nullptr;
}

} // namespace

// The id is taken at construction and, unlike the name, has no setter.
AbstractNode::AbstractNode(std::optional<UniString> id) : m_id(std::move(id)) {}

std::string AbstractNode::nodeText() const
{
    return m_name ? "node '" + *m_name + "'" : std::string("anonymous node");
}

// Compares the cheap parts first and asks the kind last. The persistent ID, the owning graph and
// the node's connection lists are not compared.
bool AbstractNode::equals(const INode& other) const
{
    const auto* node = dynamic_cast<const AbstractNode*>(&other);
    if (!node)
        return false;
    // Names byte for byte, ids as strings compare.
    if (m_name != node->m_name || m_id != node->m_id)
        return false;
    // Needed by registriesEqual, which would not notice extra entries on the other side.
    if (m_inputSlots.size() != node->m_inputSlots.size() || m_outputSlots.size() != node->m_outputSlots.size() ||
        m_properties.size() != node->m_properties.size())
        return false;
    if (!registriesEqual(m_inputSlots, node->m_inputSlots) || !registriesEqual(m_outputSlots, node->m_outputSlots) ||
        !registriesEqual(m_properties, node->m_properties))
        return false;
    return internalEquals(other);
}

const std::optional<std::string>& AbstractNode::name() const { return m_name; }

void AbstractNode::setName(const std::optional<std::string>& name) { m_name = name; }

const std::optional<UniString>& AbstractNode::id() const { return m_id; }

void AbstractNode::setGraph(const std::shared_ptr<BehaviorGraph>& graph) { m_graph = graph; }

// Null when the node was never put in a graph or the graph is gone, so callers have to test it.
std::shared_ptr<BehaviorGraph> AbstractNode::graph() { return m_graph.lock(); }

std::shared_ptr<IInputSlot> AbstractNode::inputSlot(const std::string& name) { return searchInputSlot(name, false); }

std::shared_ptr<const IInputSlot> AbstractNode::inputSlot(const std::string& name) const
{
    return searchInputSlot(name, false);
}

// The map is a copy but the slots are shared: adding to the result registers nothing, while
// changing a slot changes the node's own.
AbstractNode::InputSlotMap AbstractNode::inputSlots() const { return m_inputSlots; }

AbstractNode::InputSlotMap AbstractNode::inputSlots() { return m_inputSlots; }

AbstractNode::OutputSlotMap AbstractNode::outputSlots() { return m_outputSlots; }

std::shared_ptr<IOutputSlot> AbstractNode::outputSlot(const SlotPath& path) { return searchOutputSlot(path, false); }

std::shared_ptr<const IOutputSlot> AbstractNode::outputSlot(const SlotPath& path) const
{
    return searchOutputSlot(path, false);
}

AbstractNode::PropertyMap AbstractNode::properties() const { return m_properties; }

std::shared_ptr<IProperty> AbstractNode::property(const std::string& name) { return searchProperty(name); }

std::shared_ptr<const IProperty> AbstractNode::property(const std::string& name) const { return searchProperty(name); }

// Empty until one is set; the document exporter drops nodes without one from the reset lists.
std::optional<UniString> AbstractNode::persistentID() const { return m_persistentID; }

void AbstractNode::setPersistentID(const UniString& persistentID) { m_persistentID = persistentID; }

void AbstractNode::process()
{
    JXV_THROW(NotImplementedException, "virtual void JXV::Kinetra::AbstractNode::process()");
}

void AbstractNode::addInputSlot(const std::shared_ptr<IInputSlot>& slot, const std::string& name)
{
    if (const char* error = registrationError(slot.get(), name, "invalid slot", "invalid slot id"))
        KINETRA_THROW(error);
    // A name already taken makes this do nothing, without an error, so the order of registration
    // decides which slot stays.
    m_inputSlots.emplace(name, slot);
}

void AbstractNode::addOutputSlot(const std::shared_ptr<IOutputSlot>& slot, const std::string& name)
{
    if (const char* error = registrationError(slot.get(), name, "invalid slot", "invalid slot id"))
        KINETRA_THROW(error);
    m_outputSlots.emplace(name, slot);
}

void AbstractNode::addProperty(const std::shared_ptr<IProperty>& property, const std::string& name)
{
    if (const char* error = registrationError(property.get(), name, "invalid property", "invalid property id"))
        KINETRA_THROW(error);
    m_properties.emplace(name, property);
}

std::shared_ptr<IInputSlot> AbstractNode::searchInputSlot(const std::string& name, bool allowMissing) const
{
    const auto found = m_inputSlots.find(name);
    if (found != m_inputSlots.end())
        return found->second;
    if (!allowMissing)
        KINETRA_THROW("Input slot '" + name + "' not found in " + nodeText());
    return nullptr;
}

std::shared_ptr<IOutputSlot> AbstractNode::searchOutputSlot(const SlotPath& path, bool allowMissing) const
{
    // An empty path fails even with allowMissing, and has to, because front() below needs an
    // element.
    if (path.empty())
        KINETRA_THROW("Invalid output slot id");
    const auto found = m_outputSlots.find(path.front());
    if (found == m_outputSlots.end()) {
        if (!allowMissing)
            KINETRA_THROW("Output slot '" + Utils::to_string(path) + "' not found in " + nodeText());
        return nullptr;
    }
    // Only the first name is looked up in this node; every further one is asked of the slot before
    // it. The path {"value", "x"} finds "value" here and then takes its sub-slot "x".
    std::shared_ptr<IOutputSlot> slot = found->second;
    for (auto name = path.begin() + 1; name != path.end(); ++name)
        slot = slot->subSlot(*name);
    return slot;
}

std::shared_ptr<IProperty> AbstractNode::searchProperty(const std::string& name) const
{
    const auto found = m_properties.find(name);
    // There is no allowMissing for properties: an unknown name always throws.
    if (found == m_properties.end())
        KINETRA_THROW("Property '" + name + "' not found in " + nodeText());
    return found->second;
}

// Writes type, id, name, properties and input defaults into the target. Output slots and
// connections are not part of the entry.
void to_json(Json& json, const INode& node)
{
    // Built apart and added when complete, so an entry that fails leaves the target untouched.
    Json written = Json::object();
    written["type"] = node.type();
    if (const auto& id = node.id())
        written["id"] = id->toUtf8StdString();
    if (const auto& name = node.name())
        written["name"] = *name;
    for (const auto& [name, property] : node.properties()) {
        Json value = exportedEntry(name, [&] { return property->toJson(); });
        if (!isEmptyNodeEntryValue(value))
            written[name] = std::move(value);
    }
    // The "I:" prefix keeps an input slot apart from a property of the same name.
    for (const auto& [name, slot] : node.inputSlots()) {
        Json value = exportedEntry("I:" + name, [&] { return slot->defaultValueToJson(); });
        if (!isEmptyNodeEntryValue(value))
            written["I:" + name] = std::move(value);
    }
    // A target that is no object, such as null, or an object without entries is replaced as a
    // whole.
    if (!json.is_object() || json.empty()) {
        json = std::move(written);
        return;
    }
    // Otherwise the entries are merged: a target {"a": 1, "type": "old"} keeps "a" and has its
    // "type" overwritten.
    for (auto& [key, value] : written.items())
        json[key] = std::move(value);
}

} // namespace JXV::Kinetra
