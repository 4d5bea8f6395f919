// The input-event handler node, which turns a step's pointer input into sensor outputs, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/SystemNode.h>
#include <Kinetra/nodes/SensorDescriptionNodeFactory.h>
#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/types/DragData.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra {

class IInputEventHandlerNode : public virtual INode
{
public:
    static inline const std::string NODE_TYPE_ID = "inputEventHandler";
};

// Turns the pointer input of a step into sensor outputs. Each sensor feeds an input "sensor_<n>"
// with its description; a click sets "clicked_<n>", a drag "dragged_<n>", for that one step. The
// slots are made when something connects to them, when a default names them or when a hit needs
// them; a suffix serves a click output or a drag output, never both.
class JXV_KINETRA_EXPORT InputEventHandlerNode : public virtual IInputEventHandlerNode, public SystemNode<InputEventHandlerNode>
{
public:
    InputEventHandlerNode();
    ~InputEventHandlerNode() override;

    // The runtime's const lookups and the typed lookups, beside the making ones below.
    using AbstractNode::inputSlot;
    using AbstractNode::outputSlot;
    // The sensor input of that name, made when missing; the name must start with "sensor_".
    std::shared_ptr<IInputSlot> inputSlot(const std::string& name) override;
    // The "clicked_…" or "dragged_…" output (or its sub-slot), made when missing.
    std::shared_ptr<IOutputSlot> outputSlot(const SlotPath& path) override;
    // Folds away only while no sensor has taken a number; changes nothing.
    bool resolve() override;
    // Hit-tests the pending clicks and drag starts and sets the outputs for this step. The pending
    // list is emptied first, so a failing step leaves nothing behind for the next one.
    void process() override;
    bool internalEquals(const INode& other) const override;
    std::string type() const override;

    // The output name of the drag in progress, if any.
    const std::optional<std::string>& dragTarget() const { return m_dragTarget; }

    // The next sensor number to hand out; each sensor takes one and increments it.
    std::uint64_t nextSensorNo = 0;
    // The input events of the current step, in arrival order.
    std::vector<std::shared_ptr<const IInputEvent>> pendingEvents;

private:
    // The position in m_sensorOrder of the sensor of that type with the highest z whose bounds hold
    // the position; among equal z the first sensor in the byte order of the input names.
    std::optional<std::size_t> hitTest(const Vec2& position, SensorType type);
    // The name of the output a hit on that sensor sets.
    std::string outputName(std::size_t sensor, SensorType type) const;
    void handleDrag(const DragInputEvent& drag);
    // Brings m_sensorOrder and the descriptions kept with it up to date.
    void refreshSensors();

    // A "clicked_…" or "dragged_…" output, which lists itself with the node when it takes a value:
    // a step clears the outputs listed, not every one.
    class StepOutput;
    template <class T>
    class HandlerOutput;

    std::map<std::string, std::shared_ptr<InputSlot<SensorDescription>>> m_sensors;
    // The sensors in name order, as the hit test walks them, taken from m_sensors when it grew. A
    // sensor fed by one plain output keeps a copy of its description while that output's change count
    // stays, so a walk reads compact entries, not every description node's slot; any other sensor
    // (fed otherwise, or showing its default) is read afresh at each walk.
    struct Sensor
    {
        const std::string* name = nullptr;
        const InputSlot<SensorDescription>* slot = nullptr;
        const OutputSlot<SensorDescription>* source = nullptr;
        std::uint64_t seenChanges = 0;
        // The click output a hit sets, once looked up (outputs stay for the node's life).
        OutputSlot<bool>* clicked = nullptr;
    };
    enum class Kept : std::uint8_t
    {
        Click,
        Drag,
        Unkept // read afresh at each walk
    };
    struct KeptSensor
    {
        std::int32_t z = 0;
        Kept kept = Kept::Unkept;
    };
    void keepExtent(std::size_t sensor, const Rectangle::Extent& extent);
    // The sensors whose kept extent may hold the point, in name order.
    const std::vector<std::uint32_t>& candidates(const Vec2& point);
    void buildGrid();
    std::vector<Sensor> m_sensorOrder;
    std::vector<KeptSensor> m_kept;
    // The kept extents by sensor; an unkept sensor's is the whole plane.
    std::vector<Rectangle::Extent> m_extents;
    std::vector<SensorDescription> m_keptDescriptions;
    // The finite kept extents by the cells of a grid over all of them, so that a hit test tries the
    // sensors of the point's cell only; the others (read afresh, or too large for a few cells) are
    // tried at every point. Made again after any extent changed.
    struct ExtentGrid
    {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
        double cellWidth = 0;
        double cellHeight = 0;
        std::size_t columns = 0;
        std::size_t rows = 0;
        // Cell c holds entries[cellStart[c]] up to entries[cellStart[c + 1]], by sensor position.
        std::vector<std::uint32_t> cellStart;
        std::vector<std::uint32_t> entries;
        std::vector<std::uint32_t> everywhere;
    };
    ExtentGrid m_grid;
    bool m_gridStale = true;
    std::vector<std::uint32_t> m_candidates;
    bool m_sensorOrderStale = false;
    std::uint64_t m_sensorOrderGeneration = 0;
    // The settings count of description outputs at the last refresh: while it stays, none changed.
    std::uint64_t m_refreshedSettings = 0;
    // The outputs that took a value since the last step began; shared with them.
    std::shared_ptr<std::vector<StepOutput*>> m_holding;
    std::vector<StepOutput*> m_clearing;
    std::optional<std::string> m_dragTarget;
};

class JXV_KINETRA_EXPORT InputEventHandlerNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
