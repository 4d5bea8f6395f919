#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

#include <algorithm>
#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

class InputEventHandlerNode::StepOutput
{
public:
    virtual ~StepOutput() = default;
    // Takes the output off the list, clearing the value it holds.
    virtual void clearStep() = 0;
};

template <class T>
class InputEventHandlerNode::HandlerOutput final : public OutputSlot<T>, public StepOutput
{
public:
    explicit HandlerOutput(std::shared_ptr<std::vector<StepOutput*>> holding)
        : OutputSlot<T>(typename OutputSlot<T>::CreationKey()), m_holding(std::move(holding))
    {
        this->m_selfSimilarSubSlots = true;
        this->m_hasValueSubSlot = true;
    }

    void setValue(const std::optional<T>& value) override
    {
        OutputSlot<T>::setValue(value);
        if (value && !m_listed) {
            m_holding->push_back(this);
            m_listed = true;
        }
    }

    void clearStep() override
    {
        m_listed = false;
        if (this->storedValue())
            this->reset();
    }

private:
    std::shared_ptr<std::vector<StepOutput*>> m_holding;
    bool m_listed = false;
};

InputEventHandlerNode::InputEventHandlerNode()
    : SystemNode<InputEventHandlerNode>(UniString::fromUtf8(NODE_TYPE_ID)),
      m_holding(std::make_shared<std::vector<StepOutput*>>())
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
    std::shared_ptr<IOutputSlot> slot;
    if (clicked)
        slot = std::make_shared<HandlerOutput<bool>>(m_holding);
    else
        slot = std::make_shared<HandlerOutput<DragData>>(m_holding);
    addOutputSlot(slot, path.front());
    return searchOutputSlot(path, false);
}

void InputEventHandlerNode::refreshSensors()
{
    if (m_sensorOrderStale) {
        m_sensorOrder.clear();
        for (const auto& [name, sensor] : m_sensors)
            m_sensorOrder.push_back({&name, sensor.get()});
        m_kept.assign(m_sensorOrder.size(), {});
        m_keptDescriptions.assign(m_sensorOrder.size(), {});
        for (auto* bounds : {&m_minX, &m_maxX, &m_minY, &m_maxY})
            bounds->resize(m_sensorOrder.size());
        m_sensorOrderStale = false;
        m_sensorOrderGeneration = 0;
    }
    if (m_sensorOrderGeneration != SourcesGeneration::current()) {
        m_sensorOrderGeneration = SourcesGeneration::current();
        for (std::size_t index = 0; index < m_sensorOrder.size(); ++index) {
            m_sensorOrder[index].source = m_sensorOrder[index].slot->soleStoredSource();
            m_kept[index] = {};
            keepExtent(index, Rectangle::Extent::everywhere());
        }
    } else if (m_refreshedSettings == OutputSettings<SensorDescription>::current()) {
        return;
    }
    // A description node's output counts each setting, so an unchanged count is an unchanged copy.
    for (std::size_t index = 0; index < m_sensorOrder.size(); ++index) {
        Sensor& sensor = m_sensorOrder[index];
        KeptSensor& kept = m_kept[index];
        if (!sensor.source || (kept.kept != Kept::Unkept && sensor.source->changes() == sensor.seenChanges))
            continue;
        sensor.seenChanges = sensor.source->changes();
        const std::optional<SensorDescription>& stored = sensor.source->storedValue();
        const bool click = stored && stored->type == SensorType::ClickSensor;
        if (!click && !(stored && stored->type == SensorType::DragSensor)) {
            kept = {};
            keepExtent(index, Rectangle::Extent::everywhere());
            continue;
        }
        m_keptDescriptions[index] = *stored;
        keepExtent(index, stored->bounds.outerExtent());
        kept.z = stored->z;
        kept.kept = click ? Kept::Click : Kept::Drag;
    }
    m_refreshedSettings = OutputSettings<SensorDescription>::current();
}

std::optional<std::size_t> InputEventHandlerNode::hitTest(const Vec2& position, SensorType type)
{
    refreshSensors();
    const Kept wanted = type == SensorType::DragSensor ? Kept::Drag : Kept::Click;
    std::optional<std::size_t> best;
    std::int32_t bestZ = 0;
    std::optional<SensorDescription> scratch;
    const Vec2 point = position;
    for (std::size_t from = 0; from < m_kept.size(); from += 64) {
        for (std::uint64_t holding = holdingExtents(from, point); holding != 0; holding &= holding - 1) {
            const std::size_t index = from + static_cast<std::size_t>(std::countr_zero(holding));
            const KeptSensor& kept = m_kept[index];
            const SensorDescription* description = nullptr;
            if (kept.kept == Kept::Unkept) {
                description = m_sensorOrder[index].slot->valuePointer(scratch);
                if (!description || description->type != type)
                    continue;
            } else if (kept.kept != wanted) {
                continue;
            }
            const std::int32_t z = description ? description->z : kept.z;
            // Only a strictly higher z replaces an earlier hit.
            if (best && z <= bestZ)
                continue;
            if (!description)
                description = &m_keptDescriptions[index];
            if (description->bounds.contains(point)) {
                best = index;
                bestZ = z;
            }
        }
    }
    return best;
}

void InputEventHandlerNode::keepExtent(std::size_t sensor, const Rectangle::Extent& extent)
{
    m_minX[sensor] = extent.minX;
    m_maxX[sensor] = extent.maxX;
    m_minY[sensor] = extent.minY;
    m_maxY[sensor] = extent.maxY;
}

// Rectangle::Extent::holds for each entry, two at a time where the processor compares pairs.
std::uint64_t InputEventHandlerNode::holdingExtents(std::size_t from, const Vec2& point) const
{
    const std::size_t end = std::min(from + 64, m_kept.size());
    std::uint64_t holding = 0;
    std::size_t index = from;
#if defined(__SSE2__)
    const __m128d x = _mm_set1_pd(point.x);
    const __m128d y = _mm_set1_pd(point.y);
    for (; index + 2 <= end; index += 2) {
        const __m128d alongX = _mm_and_pd(_mm_cmpge_pd(x, _mm_loadu_pd(&m_minX[index])),
                                          _mm_cmple_pd(x, _mm_loadu_pd(&m_maxX[index])));
        const __m128d alongY = _mm_and_pd(_mm_cmpge_pd(y, _mm_loadu_pd(&m_minY[index])),
                                          _mm_cmple_pd(y, _mm_loadu_pd(&m_maxY[index])));
        holding |= static_cast<std::uint64_t>(_mm_movemask_pd(_mm_and_pd(alongX, alongY))) << (index - from);
    }
#endif
    for (; index < end; ++index) {
        const Rectangle::Extent extent{m_minX[index], m_maxX[index], m_minY[index], m_maxY[index]};
        holding |= static_cast<std::uint64_t>(extent.holds(point)) << (index - from);
    }
    return holding;
}

std::string InputEventHandlerNode::outputName(std::size_t sensor, SensorType type) const
{
    const std::string& prefix = type == SensorType::DragSensor ? draggedPrefix : clickedPrefix;
    return prefix + m_sensorOrder[sensor].name->substr(sensorPrefix.size());
}

void InputEventHandlerNode::handleDrag(const DragInputEvent& drag)
{
    if (drag.started()) {
        const std::optional<std::size_t> hit = hitTest(drag.position(), SensorType::DragSensor);
        m_dragTarget = hit ? std::optional<std::string>(outputName(*hit, SensorType::DragSensor)) : std::nullopt;
    }
    if (!m_dragTarget)
        return;
    INode::outputSlot<DragData>({*m_dragTarget})->setValue(DragData{drag.trans(), drag.started()});
    if (drag.finished())
        m_dragTarget.reset();
}

void InputEventHandlerNode::process()
{
    m_clearing.swap(*m_holding);
    for (StepOutput* output : m_clearing)
        output->clearStep();
    m_clearing.clear();
    // Taken out before any event is handled: an event that fails is not met again in the next step.
    const std::vector<std::shared_ptr<const IInputEvent>> events = std::exchange(pendingEvents, {});
    for (const auto& event : events) {
        const auto* sensorEvent = dynamic_cast<const ISensorInputEvent*>(event.get());
        if (!sensorEvent)
            continue;
        if (const auto* click = dynamic_cast<const ClickInputEvent*>(sensorEvent)) {
            if (const std::optional<std::size_t> hit = hitTest(click->position(), SensorType::ClickSensor)) {
                OutputSlot<bool>*& clicked = m_sensorOrder[*hit].clicked;
                if (!clicked)
                    clicked = INode::outputSlot<bool>({outputName(*hit, SensorType::ClickSensor)}).get();
                clicked->setValue(true);
            }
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
