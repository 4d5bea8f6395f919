#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

#include <utility>

namespace JXV::Kinetra {

namespace {

const std::string sensorPrefix = "sensor_";
const std::string clickedPrefix = "clicked_";
const std::string draggedPrefix = "dragged_";

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

InputEventHandlerNode::InputEventHandlerNode()
    : SystemNode<InputEventHandlerNode>(UniString::fromUtf8(NODE_TYPE_ID))
{
}

InputEventHandlerNode::~InputEventHandlerNode() = default;

std::string InputEventHandlerNode::type() const { return NODE_TYPE_ID; }

bool InputEventHandlerNode::internalEquals(const INode& other) const
{
    return dynamic_cast<const InputEventHandlerNode*>(&other) != nullptr;
}

bool InputEventHandlerNode::resolve() { return nextSensorNo == 0; }

std::shared_ptr<IInputSlot> InputEventHandlerNode::inputSlot(const std::string& name)
{
    if (!startsWith(name, sensorPrefix))
        KINETRA_THROW("Invalid slot id format");
    auto& sensor = m_sensors[name];
    if (!sensor) {
        sensor = std::make_shared<InputSlot<SensorDescription>>();
        addInputSlot(sensor, name);
        m_sensorOrderStale = true;
    }
    return sensor;
}

std::shared_ptr<IOutputSlot> InputEventHandlerNode::outputSlot(const SlotPath& path)
{
    const bool clicked = !path.empty() && startsWith(path.front(), clickedPrefix);
    if (!clicked && (path.empty() || !startsWith(path.front(), draggedPrefix)))
        KINETRA_THROW("Invalid slot id format");
    if (searchOutputSlot({path.front()}, true))
        return searchOutputSlot(path, false);

    const std::string blocking = (clicked ? draggedPrefix : clickedPrefix) + path.front().substr(clickedPrefix.size());
    if (searchOutputSlot({blocking}, true))
        KINETRA_THROW("Slot with id: " + blocking + " already exists and blocks this number.");
    Output output;
    if (clicked) {
        const auto slot = OutputSlot<bool>::create(true);
        output.clicked = &slot->storedValue();
        output.slot = slot;
    } else {
        const auto slot = OutputSlot<DragData>::create(true);
        output.dragged = &slot->storedValue();
        output.slot = slot;
    }
    addOutputSlot(output.slot, path.front());
    m_outputs.push_back(std::move(output));
    return searchOutputSlot(path, false);
}

std::optional<std::string> InputEventHandlerNode::hitTest(const Vec2& position, SensorType type) const
{
    const std::string& prefix = type == SensorType::DragSensor ? draggedPrefix : clickedPrefix;
    std::optional<std::string> best;
    std::int32_t bestZ = 0;
    if (m_sensorOrderStale) {
        m_sensorOrder.clear();
        for (const auto& [name, sensor] : m_sensors)
            m_sensorOrder.push_back({&name, sensor.get()});
        m_sensorOrderStale = false;
        m_sensorOrderGeneration = 0;
    }
    if (m_sensorOrderGeneration != SourcesGeneration::current()) {
        m_sensorOrderGeneration = SourcesGeneration::current();
        for (Sensor& sensor : m_sensorOrder)
            sensor.stored = sensor.slot->soleStoredSource();
    }
    std::optional<SensorDescription> scratch;
    // The descriptions lie apart, each in its own source slot: asking for a few ahead lets their
    // reads overlap instead of waiting for each in turn.
    constexpr std::size_t ahead = 8;
    for (std::size_t index = 0; index < m_sensorOrder.size(); ++index) {
        if (index + ahead < m_sensorOrder.size()) {
            if (const auto* later = m_sensorOrder[index + ahead].stored) {
                __builtin_prefetch(later);
                __builtin_prefetch(reinterpret_cast<const char*>(later) + sizeof(*later) - 1);
            }
        }
        const auto& [name, sensor, stored] = m_sensorOrder[index];
        // A description kept by the one source is read where it lies, without passing through the slot.
        const SensorDescription* description =
            stored && stored->has_value() ? &**stored : sensor->valuePointer(scratch);
        if (!description || description->type != type)
            continue;
        // Only a strictly higher z replaces an earlier hit.
        if (best && description->z <= bestZ)
            continue;
        if (description->bounds.contains(position)) {
            best = prefix + name->substr(sensorPrefix.size());
            bestZ = description->z;
        }
    }
    return best;
}

void InputEventHandlerNode::handleDrag(const DragInputEvent& drag)
{
    if (drag.started())
        m_dragTarget = hitTest(drag.position(), SensorType::DragSensor);
    if (!m_dragTarget)
        return;
    INode::outputSlot<DragData>({*m_dragTarget})->setValue(DragData{drag.trans(), drag.started()});
    if (drag.finished())
        m_dragTarget.reset();
}

void InputEventHandlerNode::process()
{
    for (const auto& output : m_outputs) {
        if (output.holdsValue())
            output.slot->reset();
    }
    // Taken out before any event is handled: an event that fails is not met again in the next step.
    const std::vector<std::shared_ptr<const IInputEvent>> events = std::exchange(pendingEvents, {});
    for (const auto& event : events) {
        const auto* sensorEvent = dynamic_cast<const ISensorInputEvent*>(event.get());
        if (!sensorEvent)
            continue;
        if (const auto* click = dynamic_cast<const ClickInputEvent*>(sensorEvent)) {
            if (const std::optional<std::string> hit = hitTest(click->position(), SensorType::ClickSensor))
                INode::outputSlot<bool>({*hit})->setValue(true);
        } else if (const auto* drag = dynamic_cast<const DragInputEvent*>(sensorEvent)) {
            handleDrag(*drag);
        } else {
            KINETRA_THROW("Unknown sensor input event");
        }
    }
}

// The id is not used: the node's id is its type id.
std::shared_ptr<INode> InputEventHandlerNodeFactory::internalCreateNode(const std::string& typeId,
                                                                        const std::optional<UniString>& /*id*/,
                                                                        const Json& /*json*/) const
{
    requireNodeType(typeId, IInputEventHandlerNode::NODE_TYPE_ID);
    return std::make_shared<InputEventHandlerNode>();
}

KINETRA_NODE_FACTORY_REGISTRATOR(InputEventHandlerNodeFactory, IInputEventHandlerNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
