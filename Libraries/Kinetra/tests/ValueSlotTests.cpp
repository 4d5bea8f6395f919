/*
 * Pins down how output slots, input slots and properties of the value types expose, read, write
 * and compare values. The output tests fill a top-level slot, walk paths of sub-slot names with
 * valueSlotAt, and compare what valueAt returns as JSON text with a table of rows. The input tests
 * pass exact JSON texts through checkInputAndProperty, where a refused text must leave the old
 * value standing. The last tests write infinite and NaN numbers and check which name the error
 * carries, for a lone value and for a node's export.
 */
#include "KinetraTestSupport.h"
#include "ValueTestSupport.h"

#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/types/DragData.h>
#include <Kinetra/types/Hyperlink.h>
#include <Kinetra/types/Mat44.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace JXV::Kinetra;
using JXV::Kinetra::Testing::expectThrowWithWarning;

namespace {

using ValuePath = std::vector<std::string>;

// Follows the names one sub-slot at a time. An empty path returns the top slot itself, which is
// how a row with {} reads the whole value. An unknown name surfaces as the exception from subSlot,
// and the test of refused paths relies on that.
std::shared_ptr<IOutputSlot> valueSlotAt(const std::shared_ptr<IOutputSlot>& top, const ValuePath& path)
{
    std::shared_ptr<IOutputSlot> slot = top;
    for (const auto& name : path)
        slot = slot->subSlot(name);
    return slot;
}

// Both a slot of another type and a slot without a value return nullopt, so matched tells them
// apart: it is set once the cast succeeds, whether or not a value is there.
template <class T>
std::optional<std::string> valueTextOf(const std::shared_ptr<IOutputSlot>& slot, bool& matched)
{
    const auto typed = std::dynamic_pointer_cast<OutputSlot<T>>(slot);
    if (!typed)
        return std::nullopt;
    matched = true;
    const auto value = typed->value();
    return value ? std::optional(Json(*value).dump()) : std::nullopt;
}

// The value at a path as JSON text, so one table holds every sub-slot type; noValue for no value.
std::optional<std::string> valueAt(const std::shared_ptr<IOutputSlot>& top, const ValuePath& path)
{
    const auto slot = valueSlotAt(top, path);
    // The casts run in turn until one matches; the later ones are then skipped, so they cannot
    // overwrite the text with nullopt. Rectangle, DragData and Hyperlink are not tried, so an
    // empty path on such a slot records a failure. A sub-slot of a new type needs its own step
    // here.
    bool matched = false;
    std::optional<std::string> text;
    if (!matched)
        text = valueTextOf<bool>(slot, matched);
    if (!matched)
        text = valueTextOf<int>(slot, matched);
    if (!matched)
        text = valueTextOf<double>(slot, matched);
    if (!matched)
        text = valueTextOf<Vec2>(slot, matched);
    if (!matched)
        text = valueTextOf<Mat44>(slot, matched);
    if (!matched)
        ADD_FAILURE() << "unexpected sub-slot type at " << testing::PrintToString(path);
    return text;
}

using ValuePathCase = std::pair<ValuePath, std::optional<std::string>>;

void expectValues(const std::shared_ptr<IOutputSlot>& top, const std::vector<ValuePathCase>& cases, const std::string& what)
{
    // A mismatch does not stop the loop, so one run reports each wrong row, with what and the path
    // telling which one it was.
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(valueAt(top, path), expected) << what << ": " << testing::PrintToString(path);
}

// "hasValue" as every top-level slot carries it.
std::vector<ValuePathCase> hasValueRows(bool holding)
{
    // Unlike the other sub-slots, these hold a value even while the top slot is empty: "hasValue"
    // then reads "false", not noValue. For an empty slot "not" turns that into "true", and "int"
    // after it gives "1".
    return {
        {{"hasValue"}, holding ? "true" : "false"},
        {{"hasValue", "not"}, holding ? "false" : "true"},
        {{"hasValue", "int"}, holding ? "1" : "0"},
        {{"hasValue", "not", "int"}, holding ? "0" : "1"},
    };
}

std::vector<ValuePathCase> withHasValue(std::vector<ValuePathCase> rows, bool holding)
{
    // hasValueRows returns a fresh vector that lives until the loop ends, so its rows can be moved
    // out.
    for (auto& row : hasValueRows(holding))
        rows.push_back(std::move(row));
    return rows;
}

// The missing optional, which differs from an optional holding the text "null".
const std::optional<std::string> noValue;

} // namespace

TEST(ValueSlotTest, VectorOutputOffersItsCoordinates)
{
    const auto output = OutputSlot<Vec2>::create(true);
    expectValues(output, withHasValue({{{"x"}, noValue}, {{"y"}, noValue}}, false), "empty");
    output->setValue(Vec2(3, 4));
    // Doubles are dumped with a decimal point, so "3.0" also shows that the coordinate is a double
    // slot; an int slot would give "3".
    expectValues(output, withHasValue({{{}, "[3.0,4.0]"}, {{"x"}, "3.0"}, {{"y"}, "4.0"}}, true), "holding (3, 4)");
    // A second value must show through the sub-slots at once, so a coordinate remembered from (3,
    // 4) would fail here.
    output->setValue(Vec2(-1, 0.5));
    expectValues(output, {{{"x"}, "-1.0"}, {{"y"}, "0.5"}}, "read again after a change");
}

TEST(ValueSlotTest, PlacementOutputOffersTranslationAngleAndInverse)
{
    const auto output = OutputSlot<Mat44>::create(true);
    // Nested sub-slots of an empty placement can still be reached; they report no value instead of
    // throwing.
    expectValues(output,
                 withHasValue({{{"trans"}, noValue},
                               {{"trans", "x"}, noValue},
                               {{"rot"}, noValue},
                               {{"inv"}, noValue},
                               {{"inv", "rot"}, noValue},
                               {{"inv", "trans", "x"}, noValue}},
                              false),
                 "empty");
    // The inverse turns by -90 and moves by the negated, turned-back translation: (10, 0) turned
    // by -90 is (0, -10), and negated it is (0, 10), hence "10.0" for y.
    output->setValue(Mat44({10, 0}, 90));
    expectValues(output,
                 withHasValue({{{"trans"}, "[10.0,0.0]"},
                               {{"trans", "x"}, "10.0"},
                               {{"trans", "y"}, "0.0"},
                               {{"rot"}, "90.0"},
                               {{"inv", "rot"}, "-90.0"},
                               {{"inv", "trans", "y"}, "10.0"}},
                              true),
                 "holding trans (10, 0), rot 90");
    // Being compared as text, -0.0 and 0.0 are different results here, so the signs of the zeros
    // are pinned too. The angle -0.0 is left out of the placement's JSON, yet its own sub-slot
    // still writes it.
    output->setValue(Mat44({0, 0}, 0));
    expectValues(output, {{{"inv"}, R"({"trans":[-0.0,0.0]})"}, {{"inv", "rot"}, "-0.0"}}, "the inverse is recomputed");
}

TEST(ValueSlotTest, RectangleOutputOffersCornersAndStoredSize)
{
    const auto output = OutputSlot<Rectangle>::create(true);
    expectValues(output,
                 withHasValue({{{"a"}, noValue}, {{"c", "x"}, noValue}, {{"width"}, noValue}, {{"height"}, noValue}}, false),
                 "empty");
    // The rectangle is centred on the origin, so width 2 and height 4 put the corners at x = -1 or
    // 1 and y = -2 or 2. They run from a at (-1, -2) through b and c to d at (1, -2).
    output->setValue(Rectangle(2, 4));
    expectValues(output,
                 withHasValue({{{"a"}, "[-1.0,-2.0]"},
                               {{"b"}, "[-1.0,2.0]"},
                               {{"c"}, "[1.0,2.0]"},
                               {{"c", "x"}, "1.0"},
                               {{"d", "y"}, "-2.0"},
                               {{"width"}, "2.0"},
                               {{"height"}, "4.0"}},
                              true),
                 "holding the 2 by 4 rectangle");
}

TEST(ValueSlotTest, DragOutputOffersTranslationAndStart)
{
    const auto output = OutputSlot<DragData>::create(true);
    // "started" has no value while the slot is empty, and neither do its "not" and "int". This is
    // the difference from "hasValue", which reads "false" in the same state.
    expectValues(output,
                 withHasValue({{{"trans"}, noValue},
                               {{"trans", "x"}, noValue},
                               {{"started"}, noValue},
                               {{"started", "not"}, noValue},
                               {{"started", "int"}, noValue}},
                              false),
                 "empty");
    // With started true, "not" gives false and "int" after it gives 0, while "int" straight after
    // "started" gives 1.
    output->setValue(DragData{{5, -6}, true});
    expectValues(output,
                 withHasValue({{{"trans"}, "[5.0,-6.0]"},
                               {{"trans", "y"}, "-6.0"},
                               {{"started"}, "true"},
                               {{"started", "not"}, "false"},
                               {{"started", "int"}, "1"},
                               {{"started", "not", "int"}, "0"}},
                              true),
                 "holding a started drag");
}

TEST(ValueSlotTest, HyperlinkOutputOffersOnlyHasValue)
{
    const auto output = OutputSlot<Hyperlink>::create(true);
    // There is no row for the link itself, because valueAt does not try Hyperlink and would record
    // a failure for the empty path.
    expectValues(output, hasValueRows(false), "empty");
    output->setValue(Hyperlink{"https://example.org", ContentType::Website, 0});
    expectValues(output, hasValueRows(true), "holding a link");
}

TEST(ValueSlotTest, PathsBeyondTheSubSlotTreesAreRefused)
{
    // Created with false, a placement slot has no "inv"; the slots created with true in the tests
    // above do offer it.
    const auto withoutInverse = OutputSlot<Mat44>::create(false);
    // The expected message names the last step of the path, so the steps before it have to
    // resolve. For {"inv", "trans", "hasValue"} a failure at "inv" would name 'inv' and fail the
    // check. The rows also pin that "hasValue" belongs to the top level, that "inv" cannot be
    // repeated and that "not" cannot follow "not".
    const struct
    {
        std::shared_ptr<IOutputSlot> top;
        ValuePath path;
    } refused[] = {
        {OutputSlot<Vec2>::create(true), {"z"}},
        {OutputSlot<Vec2>::create(true), {"x", "x"}},
        {OutputSlot<Vec2>::create(true), {"y", "hasValue"}},
        {OutputSlot<Mat44>::create(true), {"inv", "inv"}},
        {OutputSlot<Mat44>::create(true), {"inv", "hasValue"}},
        {OutputSlot<Mat44>::create(true), {"inv", "trans", "hasValue"}},
        {OutputSlot<Mat44>::create(true), {"trans", "hasValue"}},
        {OutputSlot<Mat44>::create(true), {"trans", "z"}},
        {OutputSlot<Mat44>::create(true), {"rot", "x"}},
        {OutputSlot<Mat44>::create(true), {"scale"}},
        {withoutInverse, {"inv"}},
        {OutputSlot<Rectangle>::create(true), {"a", "hasValue"}},
        {OutputSlot<Rectangle>::create(true), {"e"}},
        {OutputSlot<Rectangle>::create(true), {"width", "x"}},
        {OutputSlot<DragData>::create(true), {"started", "hasValue"}},
        {OutputSlot<DragData>::create(true), {"started", "not", "not"}},
        {OutputSlot<DragData>::create(true), {"trans", "trans"}},
        {OutputSlot<DragData>::create(true), {"finished"}},
        {OutputSlot<DragData>::create(true), {"hasValue", "hasValue"}},
        {OutputSlot<Hyperlink>::create(true), {"url"}},
        {OutputSlot<Hyperlink>::create(true), {"hasValue", "not", "not"}},
    };
    // The message is built with path.back(), so a row added to the table must not have an empty
    // path.
    for (const auto& [top, path] : refused)
        expectThrowWithWarning([&] { valueSlotAt(top, path); }, "No sub slot found for '" + path.back() + "'", "subSlot");

    // Sub-slots are views: a value is refused on every level.
    const auto placement = OutputSlot<Mat44>::create(true);
    const auto inverseTrans = std::dynamic_pointer_cast<OutputSlot<Vec2>>(valueSlotAt(placement, {"inv", "trans"}));
    // Stops the test before the lambda dereferences a null pointer.
    ASSERT_NE(inverseTrans, nullptr);
    expectThrowWithWarning([&] { inverseTrans->setValue(Vec2(1, 1)); }, "'setValue' must not be called for sub-slots");
}

namespace {

// A value type's input slot and property: golden JSON in and out, equality, and a refused value
// that leaves the previous one in place.
template <class T>
void checkInputAndProperty(const std::string& what, const std::string& text, const std::string& otherText,
                           const Json& refused, bool withProperty = true)
{
    // The texts must be spelled exactly as dump writes them, because they are compared as strings
    // after the round trip, and otherText must read to a different value. The slot named unset
    // gets no accepted default, which makes it the reference for "no value".
    InputSlot<T> unset;
    InputSlot<T> slot;
    InputSlot<T> same;
    InputSlot<T> other;
    // A slot without a default writes null, not the JSON of a default-constructed T.
    EXPECT_EQ(unset.defaultValueToJson(), Json(nullptr)) << what;
    slot.setDefaultValue(Json::parse(text));
    same.setDefaultValue(Json::parse(text));
    other.setDefaultValue(Json::parse(otherText));
    EXPECT_EQ(slot.defaultValueToJson().dump(), text) << what;
    EXPECT_TRUE(slot.equals(same)) << what;
    EXPECT_FALSE(slot.equals(other)) << what;
    EXPECT_FALSE(slot.equals(unset)) << what << ": a default set to any value differs from noValue";
    EXPECT_FALSE(unset.equals(slot)) << what;
    EXPECT_TRUE(unset.equals(InputSlot<T>())) << what;
    // Expects the JSON library's exception, so a refused value that fails with KinetraException,
    // such as an integer out of range, does not fit here.
    EXPECT_THROW(slot.setDefaultValue(refused), Json::exception) << what;
    EXPECT_EQ(slot.defaultValueToJson().dump(), text) << what << ": a refused default keeps the previous one";
    // The same refusal on a slot without a default must leave it without one; a half-read or
    // default-constructed value would show up as something other than null.
    EXPECT_THROW(unset.setDefaultValue(refused), Json::exception) << what;
    EXPECT_EQ(unset.defaultValueToJson(), Json(nullptr)) << what;

    // This is decided at run time, so the code below is compiled for each T, even when the caller
    // passes false.
    if (!withProperty)
        return;
    Property<T> property;
    Property<T> sameProperty;
    property.fromJson(Json::parse(text));
    sameProperty.fromJson(Json::parse(text));
    EXPECT_EQ(property.toJson().dump(), text) << what;
    EXPECT_TRUE(property.equals(sameProperty)) << what;
    // Reading a second value replaces the first, so sameProperty now differs from property.
    sameProperty.fromJson(Json::parse(otherText));
    EXPECT_FALSE(property.equals(sameProperty)) << what;
    EXPECT_THROW(property.fromJson(refused), Json::exception) << what;
    EXPECT_EQ(property.toJson().dump(), text) << what;
}

} // namespace

TEST(ValueSlotTest, InputDefaultsAndPropertiesReadWriteAndCompare)
{
    // The refused array has one coordinate where two are needed.
    checkInputAndProperty<Vec2>("vector", "[1.0,2.0]", "[2.0,1.0]", Json::array({1}));
    // A boolean is refused as a coordinate, although readJsonInt accepts one as 0 or 1.
    checkInputAndProperty<Vec2>("zero vector", "[0.0,0.0]", "[0.0,1.0]", Json::array({true, 0}));
    // 450 degrees is the same direction as 90, yet the two placements must compare unequal: the
    // angle is kept as given, not reduced to one turn. The refused empty object lacks "trans".
    checkInputAndProperty<Mat44>("placement", R"({"trans":[10.0,20.0],"rot":90.0})", R"({"trans":[10.0,20.0],"rot":450.0})",
                                 Json::object());
    // A zero angle is left out of the text, but even 1e-300 is written and makes the placements
    // differ, so there is no tolerance around zero. A missing "rot" is accepted, whereas a "rot"
    // of null is refused.
    checkInputAndProperty<Mat44>("identity", R"({"trans":[0.0,0.0]})", R"({"trans":[0.0,0.0],"rot":1e-300})",
                                 Json::object({{"trans", Json::array({0, 0})}, {"rot", nullptr}}));
    const std::string rectangle = R"({"a":[-1.0,-2.0],"b":[-1.0,2.0],"c":[1.0,2.0],"d":[1.0,-2.0],"width":2.0,"height":4.0})";
    // Has the same corners as the first text but a height of 4.5. It must be read and compare
    // unequal, which shows that the size is stored by itself and not derived from the corners.
    const std::string taller = R"({"a":[-1.0,-2.0],"b":[-1.0,2.0],"c":[1.0,2.0],"d":[1.0,-2.0],"width":2.0,"height":4.5})";
    checkInputAndProperty<Rectangle>("rectangle", rectangle, taller, Json::parse(R"({"a":[0,0]})"));
    // The refused link lacks "securityLevel"; the false at the end skips the property checks.
    checkInputAndProperty<Hyperlink>("hyperlink", R"({"url":"https://example.org","contentType":"website","securityLevel":0})",
                                     R"({"url":"https://example.org","contentType":"video","securityLevel":0})",
                                     Json::parse(R"({"url":"https://example.org","contentType":"website"})"), false);
}

TEST(ValueSlotTest, AllInputsOfHyperlinksReadAnArrayOfLinks)
{
    AllInputSlot<Hyperlink> links;
    // An empty list counts as no default, so it is written back as null and not as [].
    links.setDefaultValue(Json::array());
    EXPECT_EQ(links.defaultValueToJson(), Json(nullptr));
    const std::string two = R"([{"url":"a","contentType":"image","securityLevel":1},{"url":"b","contentType":"website","securityLevel":2}])";
    links.setDefaultValue(Json::parse(two));
    EXPECT_EQ(links.defaultValueToJson().dump(), two);

    // The messages are compared whole. In the last row the first link is complete and the second
    // lacks "contentType", so one bad entry must refuse the entire list.
    const struct
    {
        Json json;
        std::string message;
    } refused[] = {
        {nullptr, "[json.exception.type_error.302] type must be array, but is null"},
        {Json::object(), "[json.exception.type_error.302] type must be array, but is object"},
        {Json::array({"a"}), "[json.exception.type_error.305] cannot use operator[] with a string argument with string"},
        {Json::parse(R"([{"url":"a","contentType":"image","securityLevel":1}, {"url":"b"}])"),
         "[json.exception.out_of_range.403] key 'contentType' not found"},
    };
    for (const auto& [json, message] : refused)
    {
        // Caught by hand because the message is checked too; the line after the call runs only if
        // the value was wrongly accepted.
        try
        {
            links.setDefaultValue(json);
            ADD_FAILURE() << json.dump() << " was read";
        }
        catch (const Json::exception& error)
        {
            EXPECT_EQ(std::string(error.what()), message);
        }
        EXPECT_EQ(links.defaultValueToJson().dump(), two) << "a refused list keeps the previous one";
    }
}

TEST(ValueSlotTest, NonFiniteValuesFailOnWritingAndNameWhatWasWritten)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Building a value from a non-finite number succeeds; the failure comes when it is written,
    // and it names the member that holds the number.
    Property<Vec2> vector(Vec2(0, infinity));
    Property<Mat44> placement(Mat44({0, 0}, std::numeric_limits<double>::quiet_NaN()));
    Rectangle wide(2, 2);
    // The error must name 'width', not a coordinate of one of the corners.
    wide.setSize(-infinity, 2);
    Property<Rectangle> rectangle(wide);
    expectThrowWithWarning([&] { vector.toJson(); }, "Cannot write the non-finite number 'inf' of 'y'");
    expectThrowWithWarning([&] { placement.toJson(); }, "Cannot write the non-finite number 'nan' of 'rot'");
    expectThrowWithWarning([&] { rectangle.toJson(); }, "Cannot write the non-finite number '-inf' of 'width'");

    // A bare number has no member name, so the message calls it 'number'.
    InputSlot<double> number;
    number.setDefaultValue(Json(-infinity));
    expectThrowWithWarning([&] { number.defaultValueToJson(); }, "Cannot write the non-finite number '-inf' of 'number'");
}

namespace {

// The smallest node with both a property and an input slot, made to be exported. The two members
// are public so that the test can set their values directly.
class PlacedNode : public AtomicNode<PlacedNode>
{
public:
    static std::shared_ptr<PlacedNode> create() { return std::shared_ptr<PlacedNode>(new PlacedNode()); }
    std::string type() const override { return "placed"; }
    void process() override {}

    std::shared_ptr<Property<Mat44>> placement = std::make_shared<Property<Mat44>>();
    std::shared_ptr<InputSlot<Vec2>> point = std::make_shared<InputSlot<Vec2>>();

private:
    // Passes no id, and the exported JSON accordingly has no entry for one. The members are
    // initialised before this body runs, so the pointers registered here are already set.
    PlacedNode() : AtomicNode<PlacedNode>(std::nullopt)
    {
        addProperty(placement, "placement");
        addInputSlot(point, "point");
    }
};

} // namespace

TEST(ValueSlotTest, NodeExportWritesValuesAndNamesTheEntryANonFiniteNumberIsIn)
{
    const auto node = PlacedNode::create();
    node->placement->setValue(Mat44({1, 2}, 30));
    node->point->setDefaultValue(Json::array({3, 4}));
    // The property keeps its name as key, while the input slot's key gets the prefix "I:". The
    // integers 3 and 4 come back as 3.0 and 4.0 because the slot holds doubles.
    EXPECT_EQ(Json(*node).dump(), R"({"type":"placed","placement":{"trans":[1.0,2.0],"rot":30.0},"I:point":[3.0,4.0]})");

    // The slot accepts the infinite coordinate; the export below is what fails.
    node->point->setDefaultValue(Json::array({std::numeric_limits<double>::infinity(), 4}));
    JXV::LogCapture log;
    try
    {
        Json json = *node;
        ADD_FAILURE() << "exported " << json.dump();
    }
    catch (const KinetraException& error)
    {
        // The outer part names the node's entry and the inner part the coordinate, so the faulty
        // number can be found in a large graph.
        EXPECT_EQ(std::string(error.what()), "Cannot export 'I:point': Cannot write the non-finite number 'inf' of 'x'");
    }
}
