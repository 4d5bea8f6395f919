/*
 * Checks how a sensor description and its sensor type turn into JSON and back, and how slots and
 * properties carry them. Reading is lenient for the type, where unknown input becomes a click
 * sensor, but strict for the description, where a missing key or a wrong shape throws. A shared
 * helper builds the description JSON, so the tests vary only the type and z.
 */
#include "KinetraTestSupport.h"
#include "ValueTestSupport.h"

#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/nodes/SensorDescriptionNodeFactory.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace JXV::Kinetra;
using JXV::Kinetra::Testing::expectReadRefused;
using JXV::Kinetra::Testing::JsonRefusal;

namespace {

const Json boundsJson = Rectangle(10, 20);

// Both parameters are Json rather than their real types, so that callers can also build
// descriptions that must be refused, such as one whose z is the text "3".
Json descriptionJson(const Json& type, const Json& z)
{
    return Json::object({{"type", type}, {"bounds", boundsJson}, {"z", z}});
}

} // namespace

TEST(SensorDescriptionTest, SensorTypeReadsOnlyTheExactDragNameAsDrag)
{
    // The match is exact in case and spacing, and input that is not a string does not throw
    // either: the number 1, null and an array holding the right name all give ClickSensor.
    const struct
    {
        Json json;
        SensorType expected;
    } cases[] = {
        {"clickSensor", SensorType::ClickSensor},
        {"dragSensor", SensorType::DragSensor},
        {"DragSensor", SensorType::ClickSensor},
        {"dragSensor ", SensorType::ClickSensor},
        {1, SensorType::ClickSensor},
        {nullptr, SensorType::ClickSensor},
        {Json::array({"dragSensor"}), SensorType::ClickSensor},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(json.get<SensorType>(), expected) << json.dump();

    EXPECT_EQ(Json(SensorType::DragSensor), Json("dragSensor"));
    EXPECT_EQ(Json(SensorType::ClickSensor), Json("clickSensor"));
    // The value 7 belongs to no enumerator, and writing it falls back to the same name as reading
    // does.
    EXPECT_EQ(Json(static_cast<SensorType>(7)), Json("clickSensor"));
}

TEST(SensorDescriptionTest, WritesKeysInOrderAndReadsBackEqual)
{
    const SensorDescription description{SensorType::DragSensor, Rectangle(10, 20), 3};
    const Json json = description;
    // The dumped texts are compared, not the Json values, so the order in which the keys are
    // written counts as well.
    EXPECT_EQ(json.dump(), descriptionJson("dragSensor", 3).dump());
    EXPECT_EQ(json.get<SensorDescription>(), description);

    // z is a checked 32-bit integer: fractions cut toward zero, booleans read as 1 and 0.
    const struct
    {
        Json z;
        std::int32_t expected;
    } zCases[] = {{-2.9, -2}, {true, 1}, {false, 0}, {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()}};
    for (const auto& [z, expected] : zCases)
        EXPECT_EQ(descriptionJson("clickSensor", z).get<SensorDescription>().z, expected) << z.dump();
}

TEST(SensorDescriptionTest, RefusesIncompleteOrWrongShapesAndKeepsItsValue)
{
    // Its bounds and z differ from those in the cases below, so a refused read that had already
    // stored either of them would no longer match.
    const SensorDescription initial{SensorType::DragSensor, Rectangle(1, 2), 9};
    Json withoutBounds = descriptionJson("dragSensor", 1);
    withoutBounds.erase("bounds");
    Json withoutType = descriptionJson("dragSensor", 1);
    withoutType.erase("type");
    const struct
    {
        const char* what;
        Json json;
        // Codes 302, 305 and 403 come with the JSON library's own messages. The range refusal has
        // its own wording and the code 0.
        JsonRefusal refusal;
    } cases[] = {
        {"array", Json::array({1, 2}), {305, "cannot use operator[] with a string argument with array"}},
        {"null", nullptr, {305, "cannot use operator[] with a string argument with null"}},
        {"no bounds", withoutBounds, {403, "key 'bounds' not found"}},
        {"no type", withoutType, {403, "key 'type' not found"}},
        {"no z", Json::object({{"type", "dragSensor"}, {"bounds", boundsJson}}), {403, "key 'z' not found"}},
        {"text z", descriptionJson("dragSensor", "3"), {302, "type must be number, but is string"}},
        {"z too big", descriptionJson("dragSensor", 2147483648.0), {0, "Number '2147483648' of 'z' is outside the int range"}},
        {"bounds not an object", Json::object({{"type", "dragSensor"}, {"bounds", 5}, {"z", 1}}), {302, "type must be object, but is number"}},
    };
    for (const auto& [what, json, refusal] : cases)
        expectReadRefused(what, json, initial, refusal);
}

TEST(SensorDescriptionTest, SlotsAndPropertyCarryTheValueTypes)
{
    InputSlot<SensorDescription> input;
    // An input without a default writes null, and below it is unequal to one that has a default.
    EXPECT_EQ(input.defaultValueToJson(), Json(nullptr));
    input.setDefaultValue(descriptionJson("dragSensor", 4));
    EXPECT_EQ(input.defaultValueToJson(), descriptionJson("dragSensor", 4));

    InputSlot<SensorDescription> other;
    EXPECT_FALSE(input.equals(other));
    other.setDefaultValue(descriptionJson("dragSensor", 4));
    EXPECT_TRUE(input.equals(other));
    other.setDefaultValue(descriptionJson("clickSensor", 4));
    EXPECT_FALSE(input.equals(other));

    // The output offers only "hasValue" and feeds inputs of its own value type only.
    const auto output = OutputSlot<SensorDescription>::create(true);
    EXPECT_EQ(output->subSlot("hasValue") != nullptr, true);
    // A description does have bounds, but they cannot be reached as a sub slot of the output.
    EXPECT_THROW(output->subSlot("bounds"), KinetraException);
    EXPECT_TRUE(output->isCompatible(std::make_shared<InputSlot<SensorDescription>>()));
    EXPECT_FALSE(output->isCompatible(std::make_shared<InputSlot<Rectangle>>()));

    Property<SensorType> property(SensorType::DragSensor);
    EXPECT_EQ(property.toJson(), Json("dragSensor"));
    // Unknown text is not refused here: the property reads it as a sensor type, so the stored
    // DragSensor is replaced by ClickSensor.
    property.fromJson("anything");
    EXPECT_EQ(property.value(), SensorType::ClickSensor);
    EXPECT_TRUE(property.equals(Property<SensorType>(SensorType::ClickSensor)));
    // Properties of different value types are unequal whatever they hold.
    EXPECT_FALSE(property.equals(Property<int>(0)));
}
