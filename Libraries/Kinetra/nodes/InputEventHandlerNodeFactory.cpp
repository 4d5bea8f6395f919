/*
 * Turns the click and drag events queued for a step into values on its outputs that last one step.
 * Sensor descriptions arrive at inputs made on first request; process clears the outputs of the
 * last step, takes the queue and hit-tests each event, and the sensor hit names the output that
 * gets the value. The hit test works on copies of the descriptions, renewed by refreshSensors, and
 * on a grid over their extents. The per-sensor lists share one index, the place in m_sensorOrder,
 * so they must be resized together.
 */
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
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

// A base without a value type, so that one list can hold the bool and the drag outputs together.
class InputEventHandlerNode::StepOutput
{
public:
    virtual ~StepOutput() = default;
    // Takes the output off the list, clearing the value it holds.
    virtual void clearStep() = 0;
};

// An output that enters itself in the node's list when it gets a value, so process clears just the
// outputs that were set instead of walking them all.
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
        // The flag keeps an output set twice in one step from being listed twice. Setting no value
        // does not list it, nor does it take a listed output off.
        if (value && !m_listed) {
            m_holding->push_back(this);
            m_listed = true;
        }
    }

    void clearStep() override
    {
        m_listed = false;
        // A listed output may have been emptied again since, and then there is nothing to reset.
        if (this->storedValue())
            this->reset();
    }

private:
    // Shared with the node, so the list lives as long as any output that may still write to it.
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

// Any two handlers count as equal, whatever their sensors are.
bool InputEventHandlerNode::internalEquals(const INode& other) const
{
    return dynamic_cast<const InputEventHandlerNode*>(&other) != nullptr;
}

// Counts as a constant only while nextSensorNo is 0.
bool InputEventHandlerNode::resolve() { return nextSensorNo == 0; }

// Asking for a sensor makes it: the first request for a name adds the slot, later ones return the
// same slot. A name without the sensor prefix fails before the map is touched.
std::shared_ptr<IInputSlot> InputEventHandlerNode::inputSlot(const std::string& name)
{
    if (!startsWith(name, sensorPrefix))
        KINETRA_THROW("Invalid slot id format");
    auto& sensor = m_sensors[name];
    if (!sensor) {
        sensor = std::make_shared<InputSlot<SensorDescription>>();
        addInputSlot(sensor, name);
        // The new slot has no place in the per-sensor lists yet; the next hit test rebuilds them.
        m_sensorOrderStale = true;
    }
    return sensor;
}

// Makes click and drag outputs on first request. The first part of the path names the output
// itself, and the whole path may lead on to one of its sub-slots.
std::shared_ptr<IOutputSlot> InputEventHandlerNode::outputSlot(const SlotPath& path)
{
    const bool clicked = !path.empty() && startsWith(path.front(), clickedPrefix);
    if (!clicked && (path.empty() || !startsWith(path.front(), draggedPrefix)))
        KINETRA_THROW("Invalid slot id format");
    if (searchOutputSlot({path.front()}, true))
        return searchOutputSlot(path, false);

    // A number serves either clicks or drags: asking for "dragged_3" fails once "clicked_3"
    // exists. Cutting by the length of the click prefix works for both, as the two prefixes are
    // equally long.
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

// Brings the copies up to date in three stages, each skipped when nothing changed: the list of
// sensors, their sources, and the descriptions held by those sources. It must run before
// m_sensorOrder or the copies are used.
void InputEventHandlerNode::refreshSensors()
{
    if (m_sensorOrderStale) {
        // Building the entries anew also drops the click outputs remembered in them, which process
        // looks up again when needed.
        m_sensorOrder.clear();
        for (const auto& [name, sensor] : m_sensors)
            m_sensorOrder.push_back({&name, sensor.get()});
        m_kept.assign(m_sensorOrder.size(), {});
        m_keptDescriptions.assign(m_sensorOrder.size(), {});
        m_extents.resize(m_sensorOrder.size());
        m_sensorOrderStale = false;
        m_sensorOrderGeneration = 0;
    }
    if (m_sensorOrderGeneration != SourcesGeneration::current()) {
        m_sensorOrderGeneration = SourcesGeneration::current();
        for (std::size_t index = 0; index < m_sensorOrder.size(); ++index) {
            m_sensorOrder[index].source = m_sensorOrder[index].slot->soleStoredSource();
            m_kept[index] = {};
            // Until its description is copied, a sensor is tried at every point; a narrower extent
            // could hide a hit.
            keepExtent(index, Rectangle::Extent::everywhere());
        }
    } else if (m_refreshedSettings == OutputSettings<SensorDescription>::current()) {
        // Neither the connections nor any sensor setting changed since the last refresh, so all
        // copies still hold.
        return;
    }
    // A description node's output counts each setting, so an unchanged count is an unchanged copy.
    for (std::size_t index = 0; index < m_sensorOrder.size(); ++index) {
        Sensor& sensor = m_sensorOrder[index];
        KeptSensor& kept = m_kept[index];
        // A sensor without a sole stored source gets no copy; hitTest reads its slot instead.
        if (!sensor.source || (kept.kept != Kept::Unkept && sensor.source->changes() == sensor.seenChanges))
            continue;
        sensor.seenChanges = sensor.source->changes();
        const std::optional<SensorDescription>& stored = sensor.source->storedValue();
        const bool click = stored && stored->type == SensorType::ClickSensor;
        // Without a stored click or drag description there is nothing to copy, and an old extent
        // must not go on excluding the sensor.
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

// Returns the index of the sensor of the wanted type with the highest z at the position, or
// nothing. The cheap tests come first: extent, type and z are checked before the exact bounds.
std::optional<std::size_t> InputEventHandlerNode::hitTest(const Vec2& position, SensorType type)
{
    refreshSensors();
    const Kept wanted = type == SensorType::DragSensor ? Kept::Drag : Kept::Click;
    std::optional<std::size_t> best;
    // Read only once there is a hit, so a sensor with a negative z can win too.
    std::int32_t bestZ = 0;
    std::optional<SensorDescription> scratch;
    const Vec2 point = position;
    // Candidates come in ascending index order, which settles ties: with z values 2, 5 and 5 at
    // indexes 0, 1 and 2, index 1 wins.
    for (const std::uint32_t index : candidates(point)) {
        if (!m_extents[index].holds(point))
            continue;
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
        // The extent merely encloses the bounds, so a point inside it can still miss the sensor.
        if (description->bounds.contains(point)) {
            best = index;
            bestZ = z;
        }
    }
    return best;
}

// Extents are changed through here so that the grid built from them is marked for rebuilding.
void InputEventHandlerNode::keepExtent(std::size_t sensor, const Rectangle::Extent& extent)
{
    m_extents[sensor] = extent;
    m_gridStale = true;
}

namespace {

// The cell of a coordinate inside the grid's span; rounding keeps it monotonic, so a point within an
// extent lies in one of the cells the extent was entered in.
std::size_t cellOf(double coordinate, double start, double size, std::size_t count)
{
    // A single cell may stand for a span of zero or infinite width, which must not be divided by.
    if (count == 1)
        return 0;
    const double cell = std::floor((coordinate - start) / size);
    // Written as a negation so that a result that is not a number also lands in cell 0 and is not
    // cast.
    if (!(cell > 0))
        return 0;
    // The far edge belongs to the last cell: with start 0, size 10 and 4 cells, 25 falls in cell
    // 2, while 40 computes to 4 and is cut to 3.
    return cell >= double(count - 1) ? count - 1 : static_cast<std::size_t>(cell);
}

} // namespace

// About as many cells as extents, each extent entered in every cell it meets; one meeting more than
// a few cells is tried everywhere instead, so the grid stays linear in the number of sensors.
void InputEventHandlerNode::buildGrid()
{
    // An extent over 4 by 4 cells is still entered; one over 5 by 4 meets 20 and goes to the
    // everywhere list.
    constexpr std::size_t maxCellsPerExtent = 16;
    ExtentGrid& grid = m_grid;
    grid.everywhere.clear();
    grid.entries.clear();
    std::vector<std::uint32_t> finite;
    for (std::uint32_t index = 0; index < m_kept.size(); ++index) {
        const Rectangle::Extent& e = m_extents[index];
        // Infinite, undefined or reversed extents have no proper range of cells, so they are tried
        // everywhere.
        const bool inGrid = std::isfinite(e.minX) && std::isfinite(e.maxX) && std::isfinite(e.minY) &&
                            std::isfinite(e.maxY) && e.minX <= e.maxX && e.minY <= e.maxY;
        (inGrid ? finite : grid.everywhere).push_back(index);
    }
    // Zero columns tell candidates that there is no grid, which holds if the function returns
    // early below.
    grid.columns = grid.rows = 0;
    m_gridStale = false;
    if (finite.empty())
        return;
    // Starting from reversed infinities lets the first extent set all four edges.
    grid.left = grid.top = std::numeric_limits<double>::infinity();
    grid.right = grid.bottom = -std::numeric_limits<double>::infinity();
    for (const std::uint32_t index : finite) {
        const Rectangle::Extent& e = m_extents[index];
        grid.left = std::min(grid.left, e.minX);
        grid.right = std::max(grid.right, e.maxX);
        grid.top = std::min(grid.top, e.minY);
        grid.bottom = std::max(grid.bottom, e.maxY);
    }
    // The square root gives about one cell per extent: 10 extents make a side of 4, so 16 cells.
    // The side is capped at 1024.
    const auto side = std::min<std::size_t>(1024, static_cast<std::size_t>(std::ceil(std::sqrt(double(finite.size())))));
    // A span of one point (or too wide to divide) is one cell along that axis.
    const auto cellsAlong = [side](double start, double end) {
        const double span = end - start;
        return span > 0 && std::isfinite(span) ? side : std::size_t(1);
    };
    grid.columns = cellsAlong(grid.left, grid.right);
    grid.rows = cellsAlong(grid.top, grid.bottom);
    grid.cellWidth = (grid.right - grid.left) / double(grid.columns);
    grid.cellHeight = (grid.bottom - grid.top) / double(grid.rows);

    // The cells of each extent as column and row ranges; counted, then filled in sensor order.
    struct Span
    {
        std::uint32_t index;
        std::size_t column0, column1, row0, row1;
    };
    std::vector<Span> spans;
    spans.reserve(finite.size());
    // Cell c owns the entries from cellStart[c] up to cellStart[c + 1], hence the one extra
    // element. Counts are first gathered one place to the right, so that the running sum turns
    // them into starts: counts 2, 0, 1 are stored as 0, 2, 0, 1 and become 0, 2, 2, 3.
    grid.cellStart.assign(grid.columns * grid.rows + 1, 0);
    for (const std::uint32_t index : finite) {
        const Rectangle::Extent& e = m_extents[index];
        const Span span{index, cellOf(e.minX, grid.left, grid.cellWidth, grid.columns),
                        cellOf(e.maxX, grid.left, grid.cellWidth, grid.columns),
                        cellOf(e.minY, grid.top, grid.cellHeight, grid.rows),
                        cellOf(e.maxY, grid.top, grid.cellHeight, grid.rows)};
        if ((span.column1 - span.column0 + 1) * (span.row1 - span.row0 + 1) > maxCellsPerExtent) {
            grid.everywhere.push_back(index);
            continue;
        }
        spans.push_back(span);
        for (std::size_t row = span.row0; row <= span.row1; ++row) {
            for (std::size_t column = span.column0; column <= span.column1; ++column)
                ++grid.cellStart[row * grid.columns + column + 1];
        }
    }
    // Oversized extents were appended after the unbounded ones, and the merge in candidates needs
    // ascending order.
    std::sort(grid.everywhere.begin(), grid.everywhere.end());
    for (std::size_t cell = 1; cell < grid.cellStart.size(); ++cell)
        grid.cellStart[cell] += grid.cellStart[cell - 1];
    grid.entries.resize(grid.cellStart.back());
    // A write position for each cell, advanced as its entries are filled in; cellStart itself must
    // stay unchanged for lookups.
    std::vector<std::uint32_t> filled(grid.cellStart.begin(), grid.cellStart.end() - 1);
    for (const Span& span : spans) {
        for (std::size_t row = span.row0; row <= span.row1; ++row) {
            for (std::size_t column = span.column0; column <= span.column1; ++column)
                grid.entries[filled[row * grid.columns + column]++] = span.index;
        }
    }
}

// Lists the sensors whose extent may hold the point, in ascending index order. The result lives in
// a member that is reused, so it is valid until the next call.
const std::vector<std::uint32_t>& InputEventHandlerNode::candidates(const Vec2& point)
{
    if (m_gridStale)
        buildGrid();
    const ExtentGrid& grid = m_grid;
    m_candidates.clear();
    // No finite extent holds a point outside the span of them all (nor one that is not a number).
    const bool inSpan = grid.columns > 0 && point.x >= grid.left && point.x <= grid.right && point.y >= grid.top &&
                        point.y <= grid.bottom;
    if (!inSpan) {
        m_candidates = grid.everywhere;
        return m_candidates;
    }
    const std::size_t cell = cellOf(point.y, grid.top, grid.cellHeight, grid.rows) * grid.columns +
                             cellOf(point.x, grid.left, grid.cellWidth, grid.columns);
    const auto first = grid.entries.begin() + grid.cellStart[cell];
    const auto last = grid.entries.begin() + grid.cellStart[cell + 1];
    // Both ranges are sorted and no sensor is in both, so the merge keeps sensor order without
    // duplicates.
    std::merge(first, last, grid.everywhere.begin(), grid.everywhere.end(), std::back_inserter(m_candidates));
    return m_candidates;
}

// Swaps the prefix and keeps the rest: "sensor_3" becomes "dragged_3" for a drag sensor. The index
// must come from the current m_sensorOrder.
std::string InputEventHandlerNode::outputName(std::size_t sensor, SensorType type) const
{
    const std::string& prefix = type == SensorType::DragSensor ? draggedPrefix : clickedPrefix;
    return prefix + m_sensorOrder[sensor].name->substr(sensorPrefix.size());
}

// The sensor is chosen when the drag starts and keeps the drag until it finishes, wherever the
// pointer goes. A start that hits nothing drops the target, so the moves after it are ignored.
void InputEventHandlerNode::handleDrag(const DragInputEvent& drag)
{
    if (drag.started()) {
        const std::optional<std::size_t> hit = hitTest(drag.position(), SensorType::DragSensor);
        // Kept by name, since an index would point to another sensor once the list is rebuilt
        // during a drag.
        m_dragTarget = hit ? std::optional<std::string>(outputName(*hit, SensorType::DragSensor)) : std::nullopt;
    }
    if (!m_dragTarget)
        return;
    INode::outputSlot<DragData>({*m_dragTarget})->setValue(DragData{drag.trans(), drag.started()});
    // Dropped after the value is set, so the finishing event still reaches the output.
    if (drag.finished())
        m_dragTarget.reset();
}

void InputEventHandlerNode::process()
{
    // Clearing comes before the new events, so a value lasts from one process to the next. The
    // swap leaves the shared list empty for this step's outputs and lets both vectors keep their
    // memory.
    m_clearing.swap(*m_holding);
    for (StepOutput* output : m_clearing)
        output->clearStep();
    m_clearing.clear();
    // Taken out before any event is handled: an event that fails is not met again in the next step.
    const std::vector<std::shared_ptr<const IInputEvent>> events = std::exchange(pendingEvents, {});
    for (const auto& event : events) {
        const auto* sensorEvent = dynamic_cast<const ISensorInputEvent*>(event.get());
        // Events for other nodes may be in the queue and are skipped.
        if (!sensorEvent)
            continue;
        if (const auto* click = dynamic_cast<const ClickInputEvent*>(sensorEvent)) {
            if (const std::optional<std::size_t> hit = hitTest(click->position(), SensorType::ClickSensor)) {
                // The output is looked up by name on the first click and remembered with the
                // sensor, which saves building the name at each later click.
                OutputSlot<bool>*& clicked = m_sensorOrder[*hit].clicked;
                if (!clicked)
                    clicked = INode::outputSlot<bool>({outputName(*hit, SensorType::ClickSensor)}).get();
                clicked->setValue(true);
            }
        } else if (const auto* drag = dynamic_cast<const DragInputEvent*>(sensorEvent)) {
            handleDrag(*drag);
        } else {
            // Failing here drops the rest of the step's events, as the queue has already been
            // emptied; outputs set so far are listed and are cleared by the next process.
            KINETRA_THROW("Unknown sensor input event");
        }
    }
}

// The id is not used: the node's id is its type id.
std::shared_ptr<INode> InputEventHandlerNodeFactory::internalCreateNode(const std::string& typeId,
                                                                        const std::optional<UniString>& /*id*/,
                                                                        const Json& /*json*/) const
{
    // Only the type is checked; sensors are not read from the entry but appear as their slots are
    // asked for.
    requireNodeType(typeId, IInputEventHandlerNode::NODE_TYPE_ID);
    return std::make_shared<InputEventHandlerNode>();
}

KINETRA_NODE_FACTORY_REGISTRATOR(InputEventHandlerNodeFactory, IInputEventHandlerNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
