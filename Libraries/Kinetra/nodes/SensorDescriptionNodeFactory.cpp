#include <Kinetra/nodes/SensorDescriptionNodeFactory.h>

#include <Kinetra/types/JsonRead.h>

#include <utility>

namespace JXV::Kinetra {

namespace {

constexpr const char* clickSensorName = "clickSensor";
constexpr const char* dragSensorName = "dragSensor";

} // namespace

void to_json(Json& json, SensorType type)
{
    json = type == SensorType::DragSensor ? dragSensorName : clickSensorName;
}

void from_json(const Json& json, SensorType& type)
{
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
    SensorDescription read;
    read.type = readJsonKey(json, "type").get<SensorType>();
    read.bounds = readJsonKey(json, "bounds").get<Rectangle>();
    read.z = readJsonInt(readJsonKey(json, "z"), "z");
    description = read;
}

} // namespace JXV::Kinetra
