/*
 * Tests how cells, operand records and enum names are written to JSON and read back. Cells are
 * built through setters or fromJson, then compared by their written text, or by the members that
 * membersOf shows. Golden files fix the written form, and tables of short JSON texts fix
 * conversions and errors. Factory tests go through factoryManager() and rely on the registrations
 * made at load. The last tests cover the enum name tables and the hooks that turn stored numbers
 * into names.
 */
#include "ExerciseTestSupport.h"

#include <Exercise/EquationElement.h>
#include <Exercise/ItemVisibility.h>
#include <Exercise/TextElement.h>

#include <Serialization/SerializationObjectManager.h>

#include <gtest/gtest.h>

#include <any>
#include <cmath>

using namespace JXV;
using namespace JXV::exercise;
using namespace JXV::exercise::test;
using DataStructures::OperandValue;

namespace {

using IntCell = Element<int>;

// Fills the cell while its concrete type is known and returns it as IElement, so cells of
// different classes fit into one table.
template <class Cell>
std::shared_ptr<IElement> makeWith(auto&& fill)
{
    auto cell = std::make_shared<Cell>();
    fill(*cell);
    return cell;
}

// What reading a cell's JSON gave: its members, or the error.
template <class Cell>
std::string readMembers(const Json& json)
{
    // A new cell for each call keeps members of one case from showing up in the next. Exceptions
    // other than BaseException are not turned into text and fail the test.
    Cell cell;
    LogCapture log;
    try {
        cell.fromJson(JsonPointer(), json, nullptr);
    } catch (const BaseException& error) {
        return std::string("error: ") + error.what();
    }
    return membersOf(cell);
}

} // namespace

// Every cell class and the operand record: the cell writes exactly its file (key order included),
// and the file read through the factory manager gives an equal cell of the same class.
TEST(ElementJson, GoldenFilesWriteAndReadBack)
{
    struct Case
    {
        const char* file;
        std::shared_ptr<IElement> cell;
    };
    const Case cases[] = {
        {"Element_int.json", makeWith<IntCell>([](IntCell& c) {
             // The incorrect values have to be read first: fromJson replaces the whole cell and
             // would drop a value or solution set before it.
             c.fromJson(JsonPointer(), Json{{"incorrectValues", {11, 13}}}, nullptr);
             c.setValue(7);
             c.setCorrectValue(9);
         })},
        {"Element_float.json", makeWith<Element<float>>([](Element<float>& c) {
             c.fromJson(JsonPointer(), Json{{"incorrectValues", {-2.25, 3}}}, nullptr);
             c.setValue(0.1f);
             c.setCorrectValue(0.5f);
         })},
        {"Element_string.json", std::make_shared<Element<std::string>>(
                                    cellFrom<Element<std::string>>(R"J({"defaultValue": "Tree", "incorrectValues": []})J"))},
        {"Element_unistring.json", makeWith<Element<UniString>>([](Element<UniString>& c) {
             c.fromJson(JsonPointer(), Json{{"incorrectValues", {"Bee", "Sea"}}}, nullptr);
             c.setCorrectValue(UniString("Tree"));
         })},
        {"Element_text.json", makeWith<TextElement>([](TextElement& c) { c.setValue(UniString("Tr\xC3\xA9" "e")); })},
        {"Element_equation.json", std::make_shared<EquationElement>()},
        {"Element_OperandValue.json", makeWith<Element<OperandValue>>([](Element<OperandValue>& c) {
             // A default operand and one with a negative number as the known wrong answers.
             c.fromJson(JsonPointer(),
                        serialization::parseJson(
                            R"J({"incorrectValues": [{}, {"absoluteValue": -4, "sign": "subtract"}]})J"),
                        nullptr);
             c.setValue(OperandValue(5, OperandSign::Add));
             c.setCorrectValue(OperandValue(3, OperandSign::Divide));
         })},
        {"Element_ArithmeticOperation.json", makeWith<Element<ArithmeticOperation>>([](auto& c) {
             c.fromJson(JsonPointer(), Json{{"incorrectValues", {"Addition", "Wildcard"}}}, nullptr);
             c.setValue(ArithmeticOperation::Multiplication);
         })},
        {"Element_OperandSign.json", makeWith<Element<OperandSign>>([](auto& c) {
             c.fromJson(JsonPointer(), Json{{"incorrectValues", {"subtract"}}}, nullptr);
             c.setValue(OperandSign::Divide);
             c.setCorrectValue(OperandSign::Multiply);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Json golden = readGolden(c.file);
        // Comparing the dumped text is stricter than comparing Json values, where 3 and 3.0 are
        // equal.
        EXPECT_EQ(writeCell(*c.cell).dump(), golden.dump());
        const std::shared_ptr<IElement> read = readCell(golden);
        // Stops here on a null cell, as the next checks dereference it.
        ASSERT_TRUE(read);
        // Checked besides equality, since TextElement and EquationElement share the base
        // Element<UniString> and differ by class and tag.
        EXPECT_EQ(typeid(*read), typeid(*c.cell));
        EXPECT_TRUE(*read == *c.cell);
    }

    // The operand record is no cell, so it is written and read directly, without a factory or
    // manager.
    const Json operandJson = readGolden("OperandValue.json");
    EXPECT_EQ(OperandValue(12, OperandSign::Multiply).toJson(JsonPointer(), nullptr).dump(), operandJson.dump());
    OperandValue operand;
    operand.fromJson(JsonPointer(), operandJson, nullptr);
    EXPECT_EQ(operand, OperandValue(12, OperandSign::Multiply));
}

TEST(ElementJson, AMixedListReadsBackCellByCellThroughTheFactoryManager)
{
    const Json golden = readGolden("MixedCells.json");
    CellList list;
    readDocument(list, golden);
    // Class and members expected at each position; the row of two null pointers stands for a null
    // entry in the list.
    const std::vector<std::pair<const std::type_info*, const char*>> expected = {
        {&typeid(IntCell), R"J({"defaultValue":3})J"},
        {&typeid(Element<OperandSign>), R"J({"defaultValue":"add"})J"},
        {&typeid(IntCell), R"J({"correctValue":4})J"},
        {&typeid(TextElement), R"J({"defaultValue":"="})J"},
        {&typeid(Element<OperandValue>), R"J({"correctValue":{"absoluteValue":7,"sign":"undefined"}})J"},
        {nullptr, nullptr},
        {&typeid(EquationElement), R"J({"defaultValue":"3 + 4 = 7"})J"},
        {&typeid(Element<float>), R"J({"incorrectValues":[6.5]})J"},
    };
    // An assertion, because the loop uses the same index for both lists.
    ASSERT_EQ(list.elements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& cell = list.elements[i];
        // A null entry has to keep its place as an empty pointer, so that the cells after it do
        // not move up.
        if (!expected[i].first) {
            EXPECT_FALSE(cell);
            continue;
        }
        ASSERT_TRUE(cell);
        EXPECT_EQ(typeid(*cell), *expected[i].first);
        EXPECT_EQ(membersOf(*cell), expected[i].second);
    }
    // Closes the round trip: type tags and the null entry have to come back at the same positions.
    EXPECT_EQ(list.toJson(JsonPointer(), std::make_shared<serialization::SerializationObjectManager>()), golden);
}

TEST(ElementJson, AbsentMembersWriteNoKeyAndAnEmptyListWritesNull)
{
    IntCell cell;
    // A new cell has no value, solution or list, which leaves the tag alone in the JSON.
    EXPECT_EQ(writeCell(cell).dump(), R"J({"$(type)":"Element_int"})J");
    cell.setCorrectValue(12);
    EXPECT_EQ(writeCell(cell).dump(), R"J({"$(type)":"Element_int","correctValue":12})J");
    // Reading replaces the cell, so the solution 12 is gone afterwards. The list now counts as
    // present but empty, which is written as null, while an absent list writes no key.
    cell.fromJson(JsonPointer(), Json{{"incorrectValues", nullptr}}, nullptr);
    EXPECT_EQ(writeCell(cell).dump(), R"J({"$(type)":"Element_int","incorrectValues":null})J");
    Element<OperandValue> operands;
    // An empty array ends in the same state as null, so it is written back as null and not as [].
    operands.fromJson(JsonPointer(), Json{{"incorrectValues", Json::array()}}, nullptr);
    EXPECT_EQ(writeCell(operands).dump(), R"J({"$(type)":"Element_OperandValue","incorrectValues":null})J");
    // The written null reads back as a present, empty list, so this state survives a round trip.
    EXPECT_EQ(membersOf(*readCell(writeCell(operands))), R"J({"incorrectValues":null})J");
}

// Reading stores what it finds: conversions, list walks and the errors of each value kind.
TEST(ElementJson, ReadingConvertsOrFailsPerValueKind)
{
    struct Case
    {
        const char* json;
        // A function pointer, so each row picks its cell class through an instantiation of
        // readMembers.
        std::string (*read)(const Json&);
        const char* result; // the members read, or the end of the error
    };
    // Numbers are cut toward zero for int cells, so 2.9 gives 2 and -2.9 gives -2. A single value
    // becomes a list of one, and an object gives its values without the keys. Unknown enum names
    // fall back to the first name of their table instead of failing, whereas a wrong JSON type for
    // a number or text is an error.
    const Case cases[] = {
        {R"J({"defaultValue": 2.9})J", readMembers<IntCell>, R"J({"defaultValue":2})J"},
        {R"J({"defaultValue": -2.9})J", readMembers<IntCell>, R"J({"defaultValue":-2})J"},
        {R"J({"defaultValue": true})J", readMembers<IntCell>, R"J({"defaultValue":1})J"},
        {R"J({"defaultValue": "7"})J", readMembers<IntCell>,
         "'defaultValue' of 'Element_int' at : [json.exception.type_error.302] type must be number, but is string"},
        {R"J({"defaultValue": null})J", readMembers<IntCell>, "type must be number, but is null"},
        {R"J({"defaultValue": 1, "correctValue": [2]})J", readMembers<IntCell>,
         "'correctValue' of 'Element_int' at : [json.exception.type_error.302] type must be number, but is array"},
        {R"J({"incorrectValues": 5})J", readMembers<IntCell>, R"J({"incorrectValues":[5]})J"},
        {R"J({"incorrectValues": {"a": 1, "b": 2}})J", readMembers<IntCell>, R"J({"incorrectValues":[1,2]})J"},
        {R"J({"incorrectValues": []})J", readMembers<IntCell>, R"J({"incorrectValues":null})J"},
        {R"J({"incorrectValues": [1, "2"]})J", readMembers<IntCell>, "type must be number, but is string"},
        {R"J({"defaultValue": 3, "unknown": 1})J", readMembers<Element<float>>, R"J({"defaultValue":3.0})J"},
        {R"J({"defaultValue": 0.5})J", readMembers<Element<float>>, R"J({"defaultValue":0.5})J"},
        {R"J({"defaultValue": null})J", readMembers<Element<std::string>>, "type must be string, but is null"},
        {R"J({"incorrectValues": "Bee"})J", readMembers<Element<UniString>>, R"J({"incorrectValues":["Bee"]})J"},
        {R"J({"correctValue": 7})J", readMembers<TextElement>,
         "'correctValue' of 'Element_text' at : [json.exception.type_error.302] type must be string, but is number"},
        {R"J({"defaultValue": "Bogus", "correctValue": 1, "incorrectValues": [null, "Division"]})J",
         readMembers<Element<ArithmeticOperation>>,
         R"J({"defaultValue":"Addition","correctValue":"Addition","incorrectValues":["Addition","Division"]})J"},
        {R"J({"defaultValue": "Subtract", "correctValue": -2})J", readMembers<Element<OperandSign>>,
         R"J({"defaultValue":"undefined","correctValue":"undefined"})J"},
        {R"J({"defaultValue": null})J", readMembers<Element<OperandValue>>,
         R"J({"defaultValue":{"absoluteValue":0,"sign":"undefined"}})J"},
        {R"J({"defaultValue": {"sign": "add"}, "correctValue": {"absoluteValue": 2.5, "sign": "Add"}})J",
         readMembers<Element<OperandValue>>,
         R"J({"defaultValue":{"absoluteValue":0,"sign":"add"},"correctValue":{"absoluteValue":2,"sign":"undefined"}})J"},
        {R"J({"defaultValue": {"absoluteValue": "5"}})J", readMembers<Element<OperandValue>>,
         "'absoluteValue' of 'OperandValue' at /defaultValue: [json.exception.type_error.302] type must be number, but is string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string result = c.read(serialization::parseJson(c.json));
        const std::string expected = c.result;
        // Expected members start with a brace and expected error endings do not, so the first
        // character picks the kind of check.
        if (expected.front() == '{') {
            EXPECT_EQ(result, expected);
            continue;
        }
        // rfind with position 0 tests for a prefix. The front and the end of the message are
        // compared, and the part between them is left open.
        EXPECT_EQ(result.rfind("error: Failed to deserialize Framework B property '", 0), 0u) << result;
        // Guards the subtraction below, which would wrap for a message shorter than the expected
        // ending.
        ASSERT_GE(result.size(), expected.size()) << result;
        EXPECT_EQ(result.substr(result.size() - expected.size()), expected) << result;
    }
}

TEST(ElementJson, ReadingReplacesTheWholeCellAndKeepsWhatWasReadBeforeAFailure)
{
    IntCell cell = cellFrom<IntCell>(R"J({"defaultValue": 1, "correctValue": 2, "incorrectValues": [3]})J");
    // Members missing from the JSON are cleared: value 1 and list [3] disappear and the solution 5
    // remains.
    cell.fromJson(JsonPointer(), Json{{"correctValue", 5}}, nullptr);
    EXPECT_EQ(membersOf(cell), R"J({"correctValue":5})J");
    // Mixed cells and solutions listed as incorrect read as they are.
    cell.fromJson(JsonPointer(), serialization::parseJson(R"J({"defaultValue": 7, "correctValue": 9, "incorrectValues": [9]})J"),
                  nullptr);
    EXPECT_EQ(membersOf(cell), R"J({"defaultValue":7,"correctValue":9,"incorrectValues":[9]})J");
    // The value 4 is read before the solution fails on a text, so the failure comes when the cell
    // is already partly changed.
    EXPECT_NE(failureOf([&] {
                  cell.fromJson(JsonPointer(), serialization::parseJson(R"J({"defaultValue": 4, "correctValue": "x"})J"),
                                nullptr);
              }).message,
              "");
    // The new value 4 stands next to the old solution 9 and the old list: a failed read neither
    // rolls back nor clears what it did not reach.
    EXPECT_EQ(membersOf(cell), R"J({"defaultValue":4,"correctValue":9,"incorrectValues":[9]})J");
    // Null reads nothing.
    cell.fromJson(JsonPointer(), Json(), nullptr);
    // Unlike an object with missing members, which clears them, a null document leaves the cell as
    // it was.
    EXPECT_EQ(membersOf(cell), R"J({"defaultValue":4,"correctValue":9,"incorrectValues":[9]})J");
}

TEST(ElementJson, NonUtf8TextFitsOnlyTheByteStringCell)
{
    Json json = Json::object();
    // The byte FF occurs nowhere in valid UTF-8. The Json is built in memory because the JSON
    // parser would refuse such a text before a cell saw it.
    json["defaultValue"] = std::string("Tr\xFF");
    Element<std::string> bytes;
    bytes.fromJson(JsonPointer(), json, nullptr);
    // The std::string cell stores bytes without checking them; the two UniString cells below
    // refuse the same input.
    EXPECT_EQ(bytes.value(), "Tr\xFF");
    EXPECT_NE(readMembers<Element<UniString>>(json).find("Construction from invalid data."), std::string::npos);
    EXPECT_NE(readMembers<TextElement>(json).find("'defaultValue' of 'Element_text'"), std::string::npos);
}

// The factories find cells only by their tag, and check the tag again before they touch a cell.
TEST(ElementFactories, TagChecksAndHeldCells)
{
    // The tag in the JSON selects the factory; the requested type is the common interface
    // IElement.
    const auto intFactory = factoryManager()->getFactory(typeid(IElement), Json{{"$(type)", "Element_int"}});
    ASSERT_TRUE(intFactory);
    // Near misses: another cell's tag, other letter case, a trailing space and the C++ type name.
    // The comparison has to be exact.
    for (const std::string key : {"Element_float", "element_int", "Element_int ", typeid(IntCell).name()})
        EXPECT_FALSE(intFactory->isTypeSupported(key)) << key;
    EXPECT_TRUE(intFactory->isTypeSupported("Element_int"));

    const Json intJson = serialization::parseJson(R"J({"$(type)": "Element_int", "defaultValue": 2})J");
    // In turn a foreign tag, an array around the object, a missing tag, a tag that is no text, and
    // a bare string.
    const char* const refused[] = {R"J({"$(type)": "Element_float"})J", R"J([{"$(type)": "Element_int"}])J",
                                   R"J({"defaultValue": 2})J", R"J({"$(type)": 5})J", R"J("Element_int")J"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        const Json json = serialization::parseJson(text);
        // Holds a cell with the value 5, which has to be still there after the three refused
        // calls.
        const std::any cell = std::make_shared<IntCell>(5);
        // The names serve twice: they label the calls and are the function names expected in the
        // failure.
        const std::vector<std::pair<const char*, std::function<void()>>> calls = {
            {"createDefaultObject", [&] { intFactory->createDefaultObject(typeid(IElement), json); }},
            {"extractObject", [&] { intFactory->extractObject(typeid(IElement), json, cell); }},
            {"deserialize", [&] { intFactory->deserialize(typeid(IElement), cell, JsonPointer(), json, nullptr); }},
        };
        for (const auto& [function, call] : calls) {
            const Failure failure = failureOf(call);
            EXPECT_EQ(failure.message, "Unsupported json for object of type element");
            EXPECT_EQ(failure.function, function);
            // An assertion, since the next line reads the first warning.
            ASSERT_EQ(failure.warnings.size(), 1u);
            EXPECT_NE(failure.warnings[0].find(cellWarning(function, failure.message)), std::string::npos);
        }
        EXPECT_EQ(std::any_cast<std::shared_ptr<IntCell>>(cell)->value(), 5);
    }

    // The tag passes, but the held value is no integer cell.
    for (const std::any& held : {std::any(), std::any(std::make_shared<Element<float>>(2.0f)), std::any(5)}) {
        // The any has to hold exactly a std::shared_ptr<IntCell>. An empty one, a float cell and a
        // plain int all pass the tag check and fail at the cast.
        EXPECT_THROW(intFactory->extractObject(typeid(IElement), intJson, held), std::bad_any_cast);
        EXPECT_THROW(intFactory->deserialize(typeid(IElement), held, JsonPointer(), intJson, nullptr),
                     std::bad_any_cast);
    }
    // The new cell is held under its concrete pointer type, not as IElement, which is why the cast
    // to std::shared_ptr<IntCell> works. It has no members yet.
    const std::any made = intFactory->createDefaultObject(typeid(IElement), intJson);
    EXPECT_EQ(membersOf(*std::any_cast<std::shared_ptr<IntCell>>(made)), "{}");
    const auto filled = intFactory->deserialize(typeid(IElement), made, JsonPointer(), intJson, nullptr);
    // Compares pointers: deserialize fills the cell it was given and returns that same object, not
    // a new one.
    EXPECT_EQ(intFactory->extractObject(typeid(IElement), intJson, made), filled);
    EXPECT_EQ(dynamic_cast<IntCell&>(*filled).value(), 2);
}

// The names of operations, signs and visibilities: fallbacks both ways, lists by name.
TEST(NameTables, FallBackToTheFirstRowBothWays)
{
    using serialization::JsonSerializer;
    EXPECT_EQ(JsonSerializer::toJson(ArithmeticOperation::Wildcard), "Wildcard");
    // No operation has the number 7, so the first name of the table is written. Sign 3 and
    // visibility 7 below behave alike.
    EXPECT_EQ(JsonSerializer::toJson(static_cast<ArithmeticOperation>(7)), "Addition");
    EXPECT_EQ(JsonSerializer::toJson(OperandSign::Subtract), "subtract");
    EXPECT_EQ(JsonSerializer::toJson(static_cast<OperandSign>(3)), "undefined");
    EXPECT_EQ(JsonSerializer::toJson(ItemVisibility::ResultOnlyWithUnderscore), "ResultOnlyWithUnderscore");
    EXPECT_EQ(JsonSerializer::toJson(static_cast<ItemVisibility>(7)), "Always");
    EXPECT_EQ(JsonSerializer::toJson(std::vector{ArithmeticOperation::Multiplication, ArithmeticOperation::Division}),
              Json({"Multiplication", "Division"}));

    // The enum numbers expected when the same JSON is read as an operation, a sign and a
    // visibility.
    struct Case
    {
        Json json;
        int operation;
        int sign;
        int visibility;
    };
    // Each name belongs to one table and falls back to 0 in the other two. Letter case counts, so
    // "subtraction" and "Subtract" match nothing. The numbers 1 and -2 are not taken as enum
    // values, and a name inside an array is not unwrapped.
    const Case cases[] = {
        {"Wildcard", 999, 0, 0},
        {"Subtraction", 1, 0, 0},
        {"subtraction", 0, 0, 0},
        {"divide", 0, -2, 0},
        {"Subtract", 0, 0, 0},
        {"Never", 0, 0, 3},
        {"never", 0, 0, 0},
        {1, 0, 0, 0},
        {-2, 0, 0, 0},
        {nullptr, 0, 0, 0},
        {true, 0, 0, 0},
        {Json::array({"Division"}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.dump());
        // Starts from values other than the first of each table, so a 0 afterwards proves that the
        // fallback was written and the variable not just left alone.
        ArithmeticOperation operation = ArithmeticOperation::Division;
        OperandSign sign = OperandSign::Divide;
        ItemVisibility visibility = ItemVisibility::Never;
        JsonSerializer::fromJson(c.json, operation);
        JsonSerializer::fromJson(c.json, sign);
        JsonSerializer::fromJson(c.json, visibility);
        EXPECT_EQ(static_cast<int>(operation), c.operation);
        EXPECT_EQ(static_cast<int>(sign), c.sign);
        EXPECT_EQ(static_cast<int>(visibility), c.visibility);
    }
    std::vector<ArithmeticOperation> operations;
    // An unreadable entry stays in the list as Addition and is not dropped, so the length and the
    // other positions are kept.
    JsonSerializer::fromJson(serialization::parseJson(R"J(["Division", 5])J"), operations);
    EXPECT_EQ(operations, (std::vector{ArithmeticOperation::Division, ArithmeticOperation::Addition}));
}

namespace {

// A record with a single visibility property, just enough to reach its JSON hook and to read and
// write it by name.
class VisibilityRecord : public serialization::AbstractSerializationPropContainer
{
public:
    ItemVisibility visibility = ItemVisibility::Always;

private:
    // The property works on the public field itself, so the test can look at visibility directly
    // after fromJson.
    serialization::SerializationProperty<ItemVisibility, serialization::FieldAccess<ItemVisibility>> m_property{
        this, "visibility", serialization::FieldAccess<ItemVisibility>(visibility)};
};

} // namespace

// The JSON hooks of sign and visibility properties map numbers to names; reading never applies them.
TEST(NameTables, PropertyHooksMapNumbersToNames)
{
    const OperandValue operand;
    const auto* sign = operand.findProperty("sign");
    // The pointer is dereferenced in the loop below, so a missing property has to end the test
    // here.
    ASSERT_TRUE(sign);
    VisibilityRecord record;
    const auto* visibility = record.findProperty("visibility");
    struct Case
    {
        Json stored;
        Json sign;
        Json visibility;
    };
    // The numbers cover signed and unsigned JSON integers. Unknown numbers such as 7 give the
    // first name, while texts and null pass unchanged, even "add", which is no visibility name.
    const Case cases[] = {
        {2, "multiply", "OpSignAlways"},       {-2, "divide", "Always"},
        {Json(4u), "undefined", "ResultOnlyWithUnderscore"}, {7, "undefined", "Always"},
        {"add", "add", "add"},                  {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        EXPECT_EQ(sign->adjustJsonValue(c.stored), c.sign);
        EXPECT_EQ(visibility->adjustJsonValue(c.stored), c.visibility);
    }
    // The number of Never is 3, yet reading it gives Always: fromJson looks for a name and falls
    // back to the first one.
    record.fromJson(JsonPointer(), Json{{"visibility", 3}}, nullptr);
    EXPECT_EQ(record.visibility, ItemVisibility::Always);
    record.fromJson(JsonPointer(), Json{{"visibility", "Never"}}, nullptr);
    EXPECT_EQ(record.visibility, ItemVisibility::Never);
    // Writing uses the name as well, so the record reads back what it writes.
    EXPECT_EQ(record.toJson(JsonPointer(), nullptr).dump(), R"J({"visibility":"Never"})J");
}
