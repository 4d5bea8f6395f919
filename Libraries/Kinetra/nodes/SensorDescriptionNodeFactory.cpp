/*
 * Implements the description node and the JSON forms of its data. In a step the node combines its
 * two flags, the bounds and the z with the stored sensor kind into one SensorDescription, or
 * empties its output when a piece is missing. The JSON functions for a whole description rely on
 * those for the kind to handle the "type" key.
 */
#include <Kinetra/nodes/SensorDescriptionNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>
#include <Kinetra/types/JsonRead.h>

#include <utility>

namespace JXV::Kinetra {

namespace {

constexpr const char* clickSensorName = "clickSensor";
constexpr const char* dragSensorName = "dragSensor";

} // namespace

std::atomic<std::uint64_t> OutputSettings<SensorDescription>::s_count{0};

void to_json(Json& json, SensorType type)
{
    json = type == SensorType::DragSensor ? dragSensorName : clickSensorName;
}

void from_json(const Json& json, SensorType& type)
{
    // Comparing a JSON value of another type with a text gives false rather than an error, which
    // is why a number or null ends up as ClickSensor.
    type = json == dragSensorName ? SensorType::DragSensor : SensorType::ClickSensor;
}

void to_json(Json& json, const SensorDescription& description)
{
    Json written = Json::object();
    written["type"] = description.type;
    written["bounds"] = description.bounds;
    written["z"] = description.z;
    json = std::move(written);
}

void from_json(const Json& json, SensorDescription& description)
{
    // Filled aside, so a throw at a later key leaves the caller's description as it was, for
    // example with a good "type" and "bounds" but no "z".
    SensorDescription read;
    read.type = readJsonKey(json, "type").get<SensorType>();
    read.bounds = readJsonKey(json, "bounds").get<Rectangle>();
    read.z = readJsonInt(readJsonKey(json, "z"), "z");
    description = read;
}

SensorDescriptionNode::SensorDescriptionNode(std::optional<UniString> id, SensorType sensorType)
    : AtomicNode<SensorDescriptionNode>(std::move(id))
    , m_sensorType(std::make_shared<Property<SensorType>>(sensorType))
{
    addInputSlot(m_active, "active");
    addInputSlot(m_isPageVisible, "isPageVisible");
    addInputSlot(m_bounds, "bounds");
    addInputSlot(m_z, "z");
    addOutputSlot(m_value, "value");
    addProperty(m_sensorType, "sensorType");
}

void SensorDescriptionNode::process()
{
    // Nothing from an earlier step survives: the slot is written or emptied every time.
    if (m_active->value() != true || m_isPageVisible->value() != true) {
        // An input without a value also lands here, since an empty optional is unequal to true.
        m_value->setValue(std::nullopt);
        return;
    }
    const std::optional<Rectangle> bounds = m_bounds->value();
    const std::optional<int> z = m_z->value();
    if (!bounds || !z) {
        m_value->setValue(std::nullopt);
        return;
    }
    m_value->setValue(SensorDescription{m_sensorType->value(), *bounds, *z});
}

std::shared_ptr<INode> SensorDescriptionNodeFactory::internalCreateNode(const std::string& typeId,
                                                                        const std::optional<UniString>& id,
                                                                        const Json& /*entry*/) const
{
    requireNodeType(typeId, SensorDescriptionNode::NODE_TYPE_ID);
    // Click is just the start value; it sits in the property "sensorType", which process() reads
    // again whenever it publishes a description.
    return std::make_shared<SensorDescriptionNode>(id, SensorType::ClickSensor);
}

KINETRA_NODE_FACTORY_REGISTRATOR(SensorDescriptionNodeFactory, SensorDescriptionNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
