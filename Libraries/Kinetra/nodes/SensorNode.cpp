/*
 * Wires a sensor into the graph on demand instead of detecting input itself. An outgoing
 * connection goes through connectOutput, which fetches the graph's input event handler, takes a
 * number there and attaches the connection to the handler's output for that number. On the way the
 * item node feeds bounds, page visibility and z into a description node, whose value goes to the
 * handler's input for the same number. The inner nodes and the number are cached, so later
 * connections reuse them. The click and drag classes add their output slot, its names and a kind
 * check.
 */
#include <Kinetra/nodes/SensorNode.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/graphCreation/IGraphBuilder.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/types/DragData.h>
#include <Kinetra/types/ValueSubSlots.h>

namespace JXV::Kinetra {

namespace {

const std::string kActive = "active";

// "clickSensor node 'id'", or without the id for a node that has none.
std::string sensorText(const INode& node)
{
    const std::optional<UniString>& id = node.id();
    return node.type() + " node" + (id ? " '" + id->toUtf8StdString() + "'" : std::string());
}

} // namespace

AbstractSensorNode::AbstractSensorNode(SensorType type, const std::shared_ptr<const IItem>& item,
                                       const std::shared_ptr<IGraphBuilder>& graphBuilder,
                                       std::optional<UniString> id)
    : VirtualNode(graphBuilder, std::move(id)), m_sensorType(type), m_item(item)
{
}

AbstractSensorNode::~AbstractSensorNode() = default;

// Not called by the base constructor: there a virtual call would reach this version alone and the
// derived output slot would be missing. The ClickSensorNode and DragSensorNode constructors call
// it once the base is built.
void AbstractSensorNode::initSlotsAndProps()
{
    addInputSlot(std::make_shared<InputSlot<bool>>(), kActive);
    m_activeProperty = std::make_shared<Property<bool>>(true);
    addProperty(m_activeProperty, kActive);
}

std::shared_ptr<const IItem> AbstractSensorNode::item() const { return m_item.lock(); }

bool AbstractSensorNode::active() const { return m_activeProperty->value(); }

void AbstractSensorNode::setActive(bool active) { m_activeProperty->setValue(active); }

std::shared_ptr<INode> AbstractSensorNode::itemNode()
{
    if (m_itemNode)
        return m_itemNode;
    const std::shared_ptr<IGraphBuilder> graphBuilder = builder();
    const std::shared_ptr<const IItem> watched = item();
    // The item is held weakly and its path is needed to ask the builder for the node, so it has to
    // exist at the first call. Later calls return the cached node even if the item is gone.
    if (!watched)
        KINETRA_THROW("The item of the " + sensorText(*this) + " no longer exists");
    m_itemNode = graphBuilder->getNode("item", UniString::fromUtf8(itemPathText(watched->path())));
    addNode(m_itemNode);
    return m_itemNode;
}

std::shared_ptr<SensorDescriptionNode> AbstractSensorNode::sensorDescriptionNode()
{
    if (m_sensorDescriptionNode)
        return m_sensorDescriptionNode;
    m_sensorDescriptionNode = std::make_shared<SensorDescriptionNode>(std::nullopt, m_sensorType);
    addNode(m_sensorDescriptionNode);
    const std::shared_ptr<INode> item = itemNode();
    // Bounds and z come from nodes that may themselves follow the handler (a drag moves the item).
    addConnection(item, {"absBounds"}, m_sensorDescriptionNode, "bounds", true);
    addConnection(item, {"isPageVisible"}, m_sensorDescriptionNode, "isPageVisible", false);
    addConnection(item, {"z"}, m_sensorDescriptionNode, "z", true);
    return m_sensorDescriptionNode;
}

std::shared_ptr<INode> AbstractSensorNode::inputEventHandlerNode()
{
    if (m_inputEventHandlerNode)
        return m_inputEventHandlerNode;
    const std::shared_ptr<INode> handler =
        builder()->getNode(IInputEventHandlerNode::NODE_TYPE_ID, UniString("inputEventHandler"));
    // sensorNo() casts the cached node to this type and uses the result unchecked, so a node of
    // another kind must be refused before it is stored.
    if (!std::dynamic_pointer_cast<InputEventHandlerNode>(handler))
        KINETRA_THROW("The node 'inputEventHandler' given to the " + sensorText(*this) +
                      " is no input event handler");
    // Cached before the number is taken: sensorNo() asks for this node again.
    m_inputEventHandlerNode = handler;
    addNode(handler);
    const std::shared_ptr<SensorDescriptionNode> description = sensorDescriptionNode();
    addConnection(description, {"value"}, handler, "sensor_" + sensorNo(), false);
    return m_inputEventHandlerNode;
}

std::string AbstractSensorNode::sensorNo()
{
    if (!m_sensorNo) {
        // A first call from here wires the handler, which takes the number through this function.
        const auto handler = std::dynamic_pointer_cast<InputEventHandlerNode>(inputEventHandlerNode());
        // Traced from a first call here with the handler's counter at 4: inputEventHandlerNode()
        // caches the handler and calls back, the inner call takes 4 and moves the counter to 5,
        // and this second check stops the outer call from taking 5 as well.
        if (!m_sensorNo)
            m_sensorNo = handler->nextSensorNo++;
    }
    return std::to_string(*m_sensorNo);
}

void AbstractSensorNode::connect(const std::shared_ptr<Connection>& connection, const std::string& inputSlotName)
{
    AbstractNode::connect(connection, inputSlotName);
    if (inputSlotName != kActive)
        KINETRA_THROW("SensorNode does not support input slot '" + inputSlotName + "'");
    // The description node gets the connection too, because its process() is what reads the flag.
    sensorDescriptionNode()->connect(connection, kActive);
}

void AbstractSensorNode::connectOutput(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath,
                                       const std::string& ownOutput, const char* handlerPrefix,
                                       const char* className)
{
    AbstractNode::connect(connection, outputSlotPath);
    if (!builder())
        KINETRA_THROW(std::string(className) + " is missing GraphBuilder");
    if (outputSlotPath.front() != ownOutput)
        KINETRA_THROW(std::string(className) + " does not support output slot '" + outputSlotPath.front() + "'");
    const std::shared_ptr<INode> handler = inputEventHandlerNode();
    SlotPath handlerPath{handlerPrefix + sensorNo()};
    // Only the first name is replaced: for a drag sensor with number 2, the path {"dragged", "x"}
    // becomes {"dragged_2", "x"}. A path of one name has nothing to append.
    handlerPath.insert(handlerPath.end(), outputSlotPath.begin() + 1, outputSlotPath.end());
    handler->connect(connection, handlerPath);
}

void AbstractSensorNode::syncInputSlotDefaultValues()
{
    const Json active = inputSlot<bool>(kActive)->defaultValueToJson();
    // Null stands for no default here; then nothing is passed on and no description node is made
    // for it.
    if (!active.is_null())
        sensorDescriptionNode()->inputSlot<bool>(kActive)->setDefaultValue(active);
}

bool AbstractSensorNode::internalEquals(const INode& other) const
{
    const auto* sensor = dynamic_cast<const AbstractSensorNode*>(&other);
    // The items are compared as objects, not by path, and neither the ids nor the active settings
    // play a part. The derived class then checks the kind.
    return sensor && m_item.lock() == sensor->m_item.lock() && internalSensorEquals(other);
}

ClickSensorNode::ClickSensorNode(const std::shared_ptr<const IItem>& item,
                                 const std::shared_ptr<IGraphBuilder>& graphBuilder, std::optional<UniString> id)
    : AbstractSensorNode(SensorType::ClickSensor, item, graphBuilder, std::move(id))
{
    initSlotsAndProps();
}

void ClickSensorNode::initSlotsAndProps()
{
    AbstractSensorNode::initSlotsAndProps();
    addOutputSlot(OutputSlot<bool>::create(true), "clicked");
}

void ClickSensorNode::connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath)
{
    connectOutput(connection, outputSlotPath, "clicked", "clicked_", "ClickSensorNode");
}

bool ClickSensorNode::internalSensorEquals(const INode& other) const
{
    return dynamic_cast<const ClickSensorNode*>(&other) != nullptr;
}

DragSensorNode::DragSensorNode(const std::shared_ptr<const IItem>& item,
                               const std::shared_ptr<IGraphBuilder>& graphBuilder, std::optional<UniString> id)
    : AbstractSensorNode(SensorType::DragSensor, item, graphBuilder, std::move(id))
{
    initSlotsAndProps();
}

void DragSensorNode::initSlotsAndProps()
{
    AbstractSensorNode::initSlotsAndProps();
    addOutputSlot(OutputSlot<DragData>::create(true), "dragged");
}

void DragSensorNode::connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath)
{
    // The two names differ by the trailing underscore: "dragged" is this node's own output,
    // "dragged_" the start of the handler's, completed by the sensor number.
    connectOutput(connection, outputSlotPath, "dragged", "dragged_", "DragSensorNode");
}

bool DragSensorNode::internalSensorEquals(const INode& other) const
{
    return dynamic_cast<const DragSensorNode*>(&other) != nullptr;
}

} // namespace JXV::Kinetra
