#pragma once

#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/impl/OutputSlot.h>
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
class InputEventHandlerNode : public virtual IInputEventHandlerNode, public SystemNode<InputEventHandlerNode>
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
    // The output of the sensor of that type with the highest z whose bounds hold the position; among
    // equal z the first sensor in the byte order of the input names.
    std::optional<std::string> hitTest(const Vec2& position, SensorType type) const;
    void handleDrag(const DragInputEvent& drag);

    // An output and, as the type it was made with, where its value lies: a step clears only those
    // that hold one.
    struct Output
    {
        std::shared_ptr<IOutputSlot> slot;
        const std::optional<bool>* clicked = nullptr;
        const std::optional<DragData>* dragged = nullptr;
        bool holdsValue() const { return clicked ? clicked->has_value() : dragged && dragged->has_value(); }
    };

    std::map<std::string, std::shared_ptr<InputSlot<SensorDescription>>> m_sensors;
    // The sensors in name order, as the hit test walks them: taken from m_sensors when it grew, each
    // with where its one source keeps its description (found again once the sources generation moved).
    struct Sensor
    {
        const std::string* name = nullptr;
        const InputSlot<SensorDescription>* slot = nullptr;
        const std::optional<SensorDescription>* stored = nullptr;
    };
    mutable std::vector<Sensor> m_sensorOrder;
    mutable bool m_sensorOrderStale = false;
    mutable std::uint64_t m_sensorOrderGeneration = 0;
    std::vector<Output> m_outputs;
    std::optional<std::string> m_dragTarget;
};

class InputEventHandlerNodeFactory : public AbstractNodeFactory
{
public:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
