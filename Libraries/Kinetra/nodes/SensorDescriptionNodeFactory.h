// The sensor description node, which pointer input a sensor reacts to, and its factory.
#pragma once

#include <Kinetra/Json.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/types/Rectangle.h>

#include <atomic>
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
JXV_KINETRA_EXPORT void to_json(Json& json, SensorType type);
// "dragSensor" gives DragSensor; anything else (another text, a number, null) gives ClickSensor.
// Never fails.
JXV_KINETRA_EXPORT void from_json(const Json& json, SensorType& type);

// Where one sensor currently accepts pointer input: its kind, its absolute bounds and its z.
struct SensorDescription
{
    SensorType type = SensorType::ClickSensor;
    Rectangle bounds;
    std::int32_t z = 0;

    friend bool operator==(const SensorDescription& left, const SensorDescription& right) = default;
};

// The input event handler keeps copies of the descriptions and looks at them again only once this moved.
template <>
struct JXV_KINETRA_EXPORT OutputSettings<SensorDescription>
{
    static std::uint64_t current() { return s_count.load(std::memory_order_relaxed); }
    static void advance() { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    static std::atomic<std::uint64_t> s_count;
};

// {"type": <name>, "bounds": <rectangle>, "z": <integer>}, keys in this order.
JXV_KINETRA_EXPORT void to_json(Json& json, const SensorDescription& description);
// All three keys are required; a non-object fails with the JSON library's type error 305, a missing
// key with its out-of-range error, a "z" outside the 32-bit range with a KinetraException naming it.
// Nothing is stored unless all three read.
JXV_KINETRA_EXPORT void from_json(const Json& json, SensorDescription& description);

// Where a sensor accepts pointer input in this step: the bounds and z of its item and its kind,
// published only while "active" and "isPageVisible" are both true and bounds and z are known.
class JXV_KINETRA_EXPORT SensorDescriptionNode : public AtomicNode<SensorDescriptionNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "sensorDescription";

    SensorDescriptionNode(std::optional<UniString> id, SensorType sensorType);

    std::string type() const override { return NODE_TYPE_ID; }
    // Its outputs follow from its inputs and its settings alone.
    bool repeatsItsResult() const override { return true; }
    void process() override;

private:
    std::shared_ptr<InputSlot<bool>> m_active = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<InputSlot<bool>> m_isPageVisible = std::make_shared<InputSlot<bool>>();
    std::shared_ptr<InputSlot<Rectangle>> m_bounds = std::make_shared<InputSlot<Rectangle>>();
    std::shared_ptr<InputSlot<int>> m_z = std::make_shared<InputSlot<int>>();
    std::shared_ptr<OutputSlot<SensorDescription>> m_value = OutputSlot<SensorDescription>::create(true);
    std::shared_ptr<Property<SensorType>> m_sensorType;
};

// Description nodes from node entries; the entry's "sensorType" sets the kind, click by default.
class JXV_KINETRA_EXPORT SensorDescriptionNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& entry) const override;
};

} // namespace JXV::Kinetra
