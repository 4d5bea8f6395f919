#pragma once

#include <Kinetra/Json.h>
#include <Kinetra/types/Rectangle.h>

#include <cstdint>

namespace JXV::Kinetra {

// Which pointer input a sensor reacts to. Values outside the table may be held; they write as
// "clickSensor".
enum class SensorType : std::int32_t
{
    ClickSensor = 0,
    DragSensor = 1,
};

// "dragSensor" for DragSensor, "clickSensor" for every other value.
void to_json(Json& json, SensorType type);
// "dragSensor" gives DragSensor; anything else (another text, a number, null) gives ClickSensor.
// Never fails.
void from_json(const Json& json, SensorType& type);

// Where one sensor currently accepts pointer input: its kind, its absolute bounds and its z.
struct SensorDescription
{
    SensorType type = SensorType::ClickSensor;
    Rectangle bounds;
    std::int32_t z = 0;

    friend bool operator==(const SensorDescription& left, const SensorDescription& right) = default;
};

// {"type": <name>, "bounds": <rectangle>, "z": <integer>}, keys in this order.
void to_json(Json& json, const SensorDescription& description);
// All three keys are required; a non-object fails with the JSON library's type error 305, a missing
// key with its out-of-range error, a "z" outside the 32-bit range with a KinetraException naming it.
// Nothing is stored unless all three read.
void from_json(const Json& json, SensorDescription& description);

} // namespace JXV::Kinetra
