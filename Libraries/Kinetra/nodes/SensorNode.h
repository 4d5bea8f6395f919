// The click and drag sensor nodes, each watching one scene item for pointer input.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/impl/VirtualNode.h>
#include <Kinetra/nodes/SensorDescriptionNodeFactory.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace JXV::Kinetra {

class IItem;

// A sensor watching one scene item for pointer input. Its own slots only name the connections: the
// first outgoing one wires the item node into a description node, numbers the sensor at the graph's
// input event handler and re-routes the connection to the handler's output for that number. A
// connection into "active" ends at the description node.
class JXV_KINETRA_EXPORT AbstractSensorNode : public VirtualNode
{
public:
    ~AbstractSensorNode() override;

    void connect(const std::shared_ptr<Connection>& connection, const std::string& inputSlotName) override;
    using VirtualNode::connect;
    // Hands a default of the input "active" on to the description node.
    void syncInputSlotDefaultValues() override;
    // Sensors of the same kind on the same item object (or both on items gone) are equal.
    bool internalEquals(const INode& other) const override;

    // Empty once the item is gone.
    std::shared_ptr<const IItem> item() const;
    // The stored setting only; whether the sensor reacts is decided by the input "active".
    bool active() const;
    void setActive(bool active);

    // The inner nodes, each made and wired on the first call.
    std::shared_ptr<SensorDescriptionNode> sensorDescriptionNode();
    std::shared_ptr<INode> itemNode();
    std::shared_ptr<INode> inputEventHandlerNode();
    // The sensor's number at the input event handler, in decimal, taken on the first call.
    std::string sensorNo();

protected:
    AbstractSensorNode(SensorType type, const std::shared_ptr<const IItem>& item,
                       const std::shared_ptr<IGraphBuilder>& graphBuilder, std::optional<UniString> id);

    virtual void initSlotsAndProps();
    virtual bool internalSensorEquals(const INode& other) const = 0;

    // The handler's output for this sensor, reached from the sensor's own output: "<prefix><number>"
    // followed by the rest of the path.
    void connectOutput(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath,
                       const std::string& ownOutput, const char* handlerPrefix, const char* className);

private:
    SensorType m_sensorType;
    std::weak_ptr<const IItem> m_item;
    std::shared_ptr<Property<bool>> m_activeProperty;
    std::optional<std::uint64_t> m_sensorNo;
    std::shared_ptr<INode> m_inputEventHandlerNode;
    std::shared_ptr<INode> m_itemNode;
    std::shared_ptr<SensorDescriptionNode> m_sensorDescriptionNode;
};

// Reports clicks on its item through "clicked".
class JXV_KINETRA_EXPORT ClickSensorNode : public AbstractSensorNode
{
public:
    static inline const std::string NODE_TYPE_ID = "clickSensor";

    ClickSensorNode(const std::shared_ptr<const IItem>& item, const std::shared_ptr<IGraphBuilder>& graphBuilder,
                    std::optional<UniString> id = std::nullopt);

    std::string type() const override { return NODE_TYPE_ID; }
    using AbstractSensorNode::connect;
    void connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath) override;

protected:
    void initSlotsAndProps() override;
    bool internalSensorEquals(const INode& other) const override;
};

// Reports drags that start on its item through "dragged".
class JXV_KINETRA_EXPORT DragSensorNode : public AbstractSensorNode
{
public:
    static inline const std::string NODE_TYPE_ID = "dragSensor";

    DragSensorNode(const std::shared_ptr<const IItem>& item, const std::shared_ptr<IGraphBuilder>& graphBuilder,
                   std::optional<UniString> id = std::nullopt);

    std::string type() const override { return NODE_TYPE_ID; }
    using AbstractSensorNode::connect;
    void connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath) override;

protected:
    void initSlotsAndProps() override;
    bool internalSensorEquals(const INode& other) const override;
};

} // namespace JXV::Kinetra
