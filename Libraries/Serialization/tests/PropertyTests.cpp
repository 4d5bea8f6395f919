/*
 * Checks how containers write, read, compare and assign their values through the properties
 * registered with them. Reading takes the properties in declaration order and ends with a hook
 * that initCount counts, so after a failure the earlier properties hold new values and the count
 * has not moved. Most tests use a Node, which has properties of many value kinds; some compare
 * addresses to show that equal keys share one stored text. The tests at the end set
 * DeferredMargins, which makes its properties at the first walk of the list, against the eager
 * Margins.
 */
#include "TestSupport.h"

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

namespace JXV::serialization::test {
namespace {

// Lists the keys as the object stores them, so comparing the result checks their order as well.
std::vector<std::string> keys(const Json& object)
{
    std::vector<std::string> result;
    for (auto it = object.begin(); it != object.end(); ++it)
        result.push_back(it.key());
    return result;
}

// Reads {key: value} into a fresh node; the error text when reading fails.
std::string readError(const std::string& key, const Json& value)
{
    Node node;
    try {
        node.fromJson(JsonPointer(), Json::object({{key, value}}), nullptr);
    } catch (const BaseException& error) {
        return error.what();
    }
    return {};
}

TEST(PropertyContainer, WritesTypeFirstThenPropertiesInDeclarationOrder)
{
    // A node with its default values, so the list below shows which properties write a key even
    // when nothing was set.
    Node node;
    const Json json = node.toJson(JsonPointer(), nullptr);
    const std::vector<std::string> expected{"$(type)", "name",   "visible", "count", "ratio",  "scale",
                                            "level",   "flags",  "big",     "kind",  "plain",  "bytes",
                                            "tags",    "kinds",  "table",   "labels", "pair",  "frame",
                                            "frames",  "children"};
    EXPECT_EQ(keys(json), expected);
    EXPECT_EQ(json["$(type)"], "Node");
    // Containers without a type text write no "$(type)"; empty optionals and sub-objects write no key.
    EXPECT_EQ(keys(json["frame"]), (std::vector<std::string>{"left", "top"}));
}

TEST(PropertyContainer, RoundTripsEveryValueKind)
{
    // Several values sit at or near the edge of their type: 255 for level, 18446744073709551615
    // for big, and 4000000000 for flags, which a signed 32-bit integer could not hold.
    Node node;
    node.name = "Größe";
    node.visible = false;
    node.count = -42;
    node.ratio = 0.25f;
    node.scale = 2.5;
    node.level = 255;
    node.flags = 4000000000u;
    node.big = 18446744073709551615ull;
    node.kind = Kind::Board;
    node.plain = PlainSeven;
    // The length is given because the data begins with a NUL byte. The three bytes 00 01 ff are
    // written as the Base64 text "AAH/".
    node.bytes = QByteArray("\x00\x01\xff", 3);
    node.tags = {"a", "b"};
    node.kinds = {Kind::Tablet, Kind::Paper};
    node.table = {{1, 2}, {3, 4}};
    node.labels = {{"x", "y"}};
    node.pair = {5, "five"};
    node.limit = 9;
    node.margins = Margins();
    node.margins->left = 3;
    // Engaged but empty, which has to stay distinct from an optional without a value.
    node.steps = std::vector<int>{};
    node.frame.top = 7;
    node.frames.resize(2);
    node.frames[1].left = 11;

    const Json json = writeDocument(node);
    EXPECT_EQ(json["bytes"], "AAH/");
    EXPECT_EQ(json["kind"], "board");
    EXPECT_EQ(json["plain"], 7);
    EXPECT_EQ(json["table"], Json::parse("[[1,2],[3,4]]"));
    EXPECT_EQ(json["labels"], Json::parse(R"J({"x":"y"})J"));
    EXPECT_EQ(json["pair"], Json::parse(R"J([5,"five"])J"));
    EXPECT_TRUE(json["steps"].is_null()) << "a present empty list is null";

    Node copy;
    readDocument(copy, json);
    // On a mismatch the names of the differing properties are printed, which tells more than the
    // failed comparison.
    EXPECT_TRUE(copy == node) << ::testing::PrintToString(copy.differingProperties(node, false));
    EXPECT_EQ(writeDocument(copy), json);
    // The count goes up once for a completed read, not once per property.
    EXPECT_EQ(copy.initCount, 1);
    // The value null alone does not tell a missing list from an empty one; it is the presence of
    // the key that makes the optional engaged again.
    ASSERT_TRUE(copy.steps.has_value());
    EXPECT_TRUE(copy.steps->empty());
}

// Keys are looked for where the writer puts them first; any other order, keys the class does not
// know and keys left out read as they would in order.
TEST(PropertyContainer, KeysReadTheSameInAnyOrder)
{
    Node node;
    node.name = "n";
    node.count = 3;
    node.tags = {"t"};
    node.style = std::make_shared<Style>();
    node.frame.top = 7;
    node.frames.resize(2);
    node.frames[1].left = 11;
    const Json json = writeDocument(node);

    // Goes through a vector because the members of a Json object cannot be rearranged in place;
    // the new object keeps the order in which its keys are added.
    const auto reordered = [](const Json& object, auto&& arrange) {
        std::vector<std::pair<std::string, Json>> members;
        for (const auto& [key, value] : object.items())
            members.emplace_back(key, value);
        arrange(members);
        Json result = Json::object();
        for (const auto& [key, value] : members)
            result[key] = value;
        return result;
    };
    const auto reversed = [](auto& members) { std::reverse(members.begin(), members.end()); };
    const auto unknownBetween = [](auto& members) {
        // Runs from the back so that an insertion moves only members already dealt with and the
        // smaller positions stay right. Two members a and b become a, unknown1, b, unknown2.
        for (std::size_t i = members.size(); i > 0; --i)
            members.insert(members.begin() + static_cast<std::ptrdiff_t>(i), {"unknown" + std::to_string(i), i});
    };
    // The sixth key comes first and the first five go to the end, so the reader starts in the
    // middle and has to wrap around. The object must have at least five members.
    const auto rotated = [](auto& members) { std::rotate(members.begin(), members.begin() + 5, members.end()); };

    // Reverses the sub-object as well; assigning to an existing key leaves that key in its place.
    Json nestedReversed = reordered(json, reversed);
    nestedReversed["frame"] = reordered(json["frame"], reversed);
    Json withoutCount = json;
    withoutCount.erase("count");
    const std::vector<std::pair<std::string, Json>> variants = {
        {"reversed", reordered(json, reversed)},
        {"unknown keys between", reordered(json, unknownBetween)},
        {"rotated", reordered(json, rotated)},
        {"nested reversed", nestedReversed},
    };
    for (const auto& [name, variant] : variants) {
        Node read;
        readDocument(read, variant);
        EXPECT_TRUE(read == node) << name << ::testing::PrintToString(read.differingProperties(node, false));
    }
    Node read;
    // Differs from the 3 that node holds, so the comparison below must name count, and count
    // alone, as the property that was not read.
    read.count = 9;
    readDocument(read, withoutCount);
    EXPECT_EQ(read.count, 9);
    EXPECT_EQ(read.differingProperties(node, false), std::vector<std::string>{"count"});
}

TEST(PropertyContainer, EmptyListsAreNullUnlessTheOwnerAsksForArrays)
{
    Node node;
    const Json json = node.toJson(JsonPointer(), nullptr);
    EXPECT_TRUE(json["tags"].is_null());
    EXPECT_TRUE(json["children"].is_null());
    // Unlike tags and children, this list is written as an array even when it is empty.
    EXPECT_EQ(json["kinds"], Json::array());

    struct Case
    {
        const char* stored;
        std::vector<std::string> expected;
    };
    // A single value reads as a list of one. An object gives its values in stored order and loses
    // its keys: {"b":"x","a":"y"} becomes x, y.
    for (const Case& c : {Case{"null", {}}, Case{"[]", {}}, Case{R"J("x")J", {"x"}}, Case{R"J(["x","y"])J", {"x", "y"}},
                          Case{R"J({"b":"x","a":"y"})J", {"x", "y"}}}) {
        Node read;
        // The old entry must be gone in each case, including null: reading replaces the list and
        // does not append to it.
        read.tags = {"old"};
        read.fromJson(JsonPointer(), Json::object({{"tags", Json::parse(c.stored)}}), nullptr);
        EXPECT_EQ(read.tags, c.expected) << c.stored;
    }
}

TEST(PropertyContainer, ConvertsNumbersAndRejectsWhatDoesNotFit)
{
    struct Case
    {
        const char* key;
        const char* stored;
        const char* expected; // the value written back, or the end of the error text
        bool fails;
    };
    // The rules differ by property. For count, fractions are cut toward zero and integers wrap to
    // 32 bits: 4294967297 is 2^32 + 1 and reads as 1. The float 1e300 is refused, and so are
    // integers that do not fit level, flags or big. A boolean reads as a number for count and
    // ratio, but not for scale or plain.
    const Case cases[] = {
        {"count", "3.9", "3", false},
        {"count", "-3.9", "-3", false},
        {"count", "true", "1", false},
        {"count", "4294967297", "1", false},
        {"count", "2147483648", "-2147483648", false},
        {"count", R"J("7")J", "type must be number, but is string", true},
        {"count", "null", "type must be number, but is null", true},
        {"count", "1e300", "number 1.0000000000000001e+300 is out of range for int32", true},
        {"level", "255", "255", false},
        {"level", "2.7", "2", false},
        {"level", "300", "number 300 is out of range for uint8", true},
        {"level", "-1", "number -1 is out of range for uint8", true},
        {"flags", "4294967295", "4294967295", false},
        {"flags", "-1", "number -1 is out of range for uint32", true},
        {"big", "18446744073709551615", "18446744073709551615", false},
        {"big", "-5", "number -5 is out of range for uint64", true},
        {"big", "1e20", "number 1e+20 is out of range for uint64", true},
        {"ratio", "true", "1.0", false},
        {"ratio", "1e39", "out of range for float", true},
        {"scale", "1", "1.0", false},
        {"scale", "true", "type must be number, but is boolean", true},
        {"visible", "1", "type must be boolean, but is number", true},
        {"name", "5", "type must be string, but is number", true},
        {"bytes", "[]", "type must be string, but is array", true},
        {"plain", "7.9", "7", false},
        {"plain", "1000", "number 1000 is out of range for the enumeration's values", true},
        {"plain", "true", "type must be number, but is boolean", true},
        {"pair", R"J([1])J", "out_of_range.401] array index 1 is out of range", true},
        {"pair", R"J({"a":1})J", "type must be array, but is object", true},
        {"table", R"J([[1]])J", "array index 1 is out of range", true},
        {"labels", R"J(["x"])J", "type must be object, but is array", true},
    };
    LogCapture log;
    for (const Case& c : cases) {
        const Json stored = Json::parse(c.stored);
        if (c.fails) {
            const std::string error = readError(c.key, stored);
            // The property is read at the root, whose path is empty, so nothing stands between
            // "at" and the colon.
            const std::string prefix = std::string("Failed to deserialize Framework B property '") + c.key +
                                       "' of 'Node' at : [json.exception.";
            EXPECT_EQ(error.rfind(prefix, 0), 0u) << c.key << " " << c.stored << ": " << error;
            EXPECT_NE(error.find(c.expected), std::string::npos) << c.key << " " << c.stored << ": " << error;
        } else {
            Node node;
            node.fromJson(JsonPointer(), Json::object({{c.key, stored}}), nullptr);
            // Compared as text because that shows the number's kind as well: ratio read from true
            // gives "1.0", not "1".
            EXPECT_EQ(node.toJson(JsonPointer(), nullptr)[c.key].dump(), c.expected) << c.key << " " << c.stored;
        }
    }
}

TEST(PropertyContainer, EnumerationNamesFallBackToTheFirstRow)
{
    Node node;
    // No row of the name table has this value, so it is written under the name of the first row.
    node.kind = static_cast<Kind>(9);
    EXPECT_EQ(node.toJson(JsonPointer(), nullptr)["kind"], "paper");

    // Names must match exactly: other case, a trailing blank, a number, null or an array all give
    // the first row and raise no error.
    for (const char* stored : {R"J("TABLET")J", "1", "null", R"J(["tablet"])J", R"J("board ")J"}) {
        Node read;
        // Set to something other than the fallback, so that Paper below cannot be a value left
        // from before.
        read.kind = Kind::Board;
        read.fromJson(JsonPointer(), Json::object({{"kind", Json::parse(stored)}}), nullptr);
        EXPECT_EQ(read.kind, Kind::Paper) << stored;
    }
    Node read;
    read.fromJson(JsonPointer(), Json::parse(R"J({"kind":"board","kinds":["tablet","x"]})J"), nullptr);
    EXPECT_EQ(read.kind, Kind::Board);
    // The unknown "x" becomes the first row and is not skipped, so the list keeps its length.
    EXPECT_EQ(read.kinds, (std::vector<Kind>{Kind::Tablet, Kind::Paper}));

    const ISerializationProperty* kind = node.findProperty("kind");
    ASSERT_NE(kind, nullptr);
    // Integers are turned into the name of their row: 1 gives "tablet", 2 gives "board", and 99,
    // which has no row, gives "paper". Strings and floats come back as they are, even the unknown
    // "x".
    EXPECT_EQ(kind->adjustJsonValue(1), "tablet");
    EXPECT_EQ(kind->adjustJsonValue(Json(2u)), "board");
    EXPECT_EQ(kind->adjustJsonValue(99), "paper");
    EXPECT_EQ(kind->adjustJsonValue("x"), "x");
    EXPECT_EQ(kind->adjustJsonValue(1.0), 1.0);

    const ISerializationProperty* plain = node.findProperty("plain");
    const Json adjusted = plain->adjustJsonValue(Json(7u));
    // Both tests are needed: is_number_integer also holds for unsigned numbers, and the equality
    // below ignores the kind. An enumeration without names turns the unsigned 7 into a signed one.
    EXPECT_TRUE(adjusted.is_number_integer() && !adjusted.is_number_unsigned());
    EXPECT_EQ(adjusted, 7);
    EXPECT_EQ(node.findProperty("count")->adjustJsonValue(Json(7u)), Json(7u));
}

TEST(PropertyContainer, MissingKeysKeepValuesUnlessTheOwnerResets)
{
    Node node;
    node.count = 5;
    node.name = "kept";
    // style and accent get the same kind of value and both keys are missing below, yet only accent
    // is emptied: whether a missing key resets is settled for each property.
    node.style = std::make_shared<Style>();
    node.accent = std::make_shared<Style>();
    node.limit = 3;
    node.tags = {"t"};
    readDocument(node, Json::parse(R"J({"count": 6})J"));
    EXPECT_EQ(node.count, 6);
    EXPECT_EQ(node.name, "kept");
    EXPECT_EQ(node.tags, std::vector<std::string>{"t"});
    EXPECT_NE(node.style, nullptr);
    EXPECT_EQ(node.accent, nullptr) << "resetIfMissing empties the sub-object";
    EXPECT_FALSE(node.limit.has_value()) << "a missing optional reads as empty";
}

TEST(PropertyContainer, NullReadsNothingAndOtherNonObjectsFail)
{
    Node node;
    node.fromJson(JsonPointer(), Json(), nullptr);
    // Null ends the read before the hook, so the count stays at 0.
    EXPECT_EQ(node.initCount, 0);

    LogCapture log;
    try {
        // The path is given in escaped form, ~1 for '/', and must appear in the error in that
        // form.
        node.fromJson(JsonPointer("/a~1b"), Json(5), nullptr);
        FAIL() << "a number is no object";
    } catch (const BaseException& error) {
        // The error names 'name' because it is the first property looked up; a value that is no
        // object already fails there.
        EXPECT_STREQ(error.what(), "Failed to deserialize Framework B property 'name' of 'Node' at /a~1b: "
                                   "[json.exception.type_error.305] cannot use operator[] with a string argument with "
                                   "number");
        // File, line and function are those of the throw in the header. Code added or removed
        // above it moves the line, and then 217 must be changed here and in the log text below.
        EXPECT_EQ(error.sourceFile(), "Libraries/Serialization/SerializationObject.h");
        EXPECT_EQ(error.sourceLine(), "217");
        EXPECT_EQ(error.functionName(), "fromJson");
    }
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(log.warnings()[0].rfind("Libraries/Serialization/SerializationObject.h(217): [fromJson] Exception "
                                      "thrown! Failed to deserialize Framework B property 'name'",
                                      0),
              0u);
    EXPECT_EQ(node.initCount, 0);
}

TEST(PropertyContainer, PropertiesBeforeAFailureKeepTheirNewValues)
{
    Node node;
    // The properties are declared in the order name, count, scale. The name is stored, count fails
    // on the string, and scale is not reached; nothing is rolled back.
    EXPECT_THROW(node.fromJson(JsonPointer(), Json::parse(R"J({"name":"new","count":"x","scale":9})J"), nullptr),
                 BaseException);
    EXPECT_EQ(node.name, "new");
    EXPECT_EQ(node.scale, 1.0) << "later properties are not read";
    EXPECT_EQ(node.initCount, 0);
}

TEST(PropertyContainer, RefusesToWriteNonFiniteNumbers)
{
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        Node node;
        node.scale = value;
        LogCapture log;
        try {
            (void)node.toJson(JsonPointer("/page"), nullptr);
            FAIL() << "written";
        } catch (const BaseException& error) {
            EXPECT_NE(std::string(error.what()).find("non-finite number"), std::string::npos) << error.what();
            // The path joins the pointer given by the caller, /page, with the key of the property.
            EXPECT_NE(std::string(error.what()).find("'/page/scale'"), std::string::npos) << error.what();
        }
        EXPECT_EQ(log.warnings().size(), 1u);
    }
}

TEST(PropertyContainer, OptionalsReadPresentKeysOnly)
{
    Node node;
    node.fromJson(JsonPointer(), Json::parse(R"J({"limit": 4, "margins": {"left": 2}, "steps": [1, 2]})J"), nullptr);
    EXPECT_EQ(node.limit, 4);
    ASSERT_TRUE(node.margins.has_value());
    EXPECT_EQ(node.margins->left, 2);
    EXPECT_EQ(node.steps, (std::vector<int>{1, 2}));

    // Reads into the same node again, so the values from above have to give way: limit goes from 4
    // to empty because its key is missing, and left goes from 2 back to 0 because its record is
    // made anew.
    node.fromJson(JsonPointer(), Json::parse(R"J({"margins": null, "steps": null})J"), nullptr);
    EXPECT_FALSE(node.limit.has_value());
    ASSERT_TRUE(node.margins.has_value()) << "a present null gives a default record";
    EXPECT_EQ(node.margins->left, 0);
    ASSERT_TRUE(node.steps.has_value()) << "a present null gives an engaged empty list";
    EXPECT_TRUE(node.steps->empty());
}

TEST(PropertyContainer, ComparesAndAssignsPropertyByProperty)
{
    Node a;
    Node b;
    b.name = "b";
    b.count = 2;
    EXPECT_EQ(a.differingProperties(b, false), (std::vector<std::string>{"name", "count"}));
    // With true the comparison stops at the first difference, which is enough to answer whether
    // two containers are equal.
    EXPECT_EQ(a.differingProperties(b, true), (std::vector<std::string>{"name"}));
    EXPECT_FALSE(a == b);

    Style style;
    EXPECT_FALSE(a == style) << "a container with other properties";
    // Implements the interface but is no property container, so it has no list of properties to
    // compare or assign from.
    struct Foreign : ISerializationObject
    {
        const std::string& objectTypeID() const override
        {
            return AbstractSerializationPropContainer::s_dummyObjectTypeID;
        }
        Json toJson(const JsonPointer&, std::shared_ptr<ISerializationObjectManager>) const override { return {}; }
        void fromJson(const JsonPointer&, const Json&, DeSerializer*) override {}
        void assignFrom(const ISerializationObject*) override {}
    } foreign;
    EXPECT_FALSE(a == foreign);
    // Equality answers false for such an object, but a list of differences cannot be given, so
    // this call throws.
    EXPECT_THROW((void)a.differingProperties(foreign, false), std::bad_cast);

    // A null source and a source of another kind are both ignored: nothing changes and the hook
    // does not run. Assigning from b afterwards runs it once.
    a.assignFrom(nullptr);
    a.assignFrom(&foreign);
    EXPECT_EQ(a.initCount, 0);
    a.assignFrom(&b);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.initCount, 1);
}

TEST(PropertyContainer, CopiesGetPropertiesOfTheirOwn)
{
    // A property is registered with one owner, so it must not be copied along with the container's
    // other members.
    static_assert(!std::is_copy_constructible_v<SerializationProperty<int>>);
    Margins original;
    original.left = 1;
    Margins copy(original);
    copy.left = 2;
    EXPECT_EQ(original.toJson(JsonPointer(), nullptr)["left"], 1);
    EXPECT_EQ(copy.toJson(JsonPointer(), nullptr)["left"], 2);
    // A copy that had also taken over the properties of its source would list four.
    EXPECT_EQ(copy.serializationProperties().size(), 2u);
}

// Keys are kept once per text: a key built at run time outlives its source, and a later key built
// at the same address with another text is not taken for the first.
TEST(PropertyContainer, KeysBuiltAtRunTimeKeepTheirOwnText)
{
    class Keyed : public AbstractSerializationPropContainer
    {
    public:
        // The getter and setter are placeholders; only the key passed at run time matters here.
        explicit Keyed(const std::string& key) : m_value(this, key, [] { return 1; }, [](const int&) {}) {}

    private:
        SerializationProperty<int> m_value;
    };

    // Short keys and keys longer than the ones remembered by their text.
    for (const std::size_t length : {std::size_t(40), std::size_t(60)}) {
        SCOPED_TRACE(length);
        // One string is reused with equal lengths, so its buffer can stay at the same address
        // while the text changes from a to b and back. A cache that trusted the address alone
        // would give second the key of first.
        std::string key(length, 'a');
        const Keyed first(key);
        key.assign(length, 'b');
        const Keyed second(key);
        key.assign(length, 'a');
        const Keyed third(key);
        // Emptied before the keys are read, so a property that still pointed into this string
        // would show a wrong key.
        key.clear();
        EXPECT_EQ(keys(first.toJson(JsonPointer(), nullptr)), std::vector<std::string>{std::string(length, 'a')});
        EXPECT_EQ(keys(second.toJson(JsonPointer(), nullptr)), std::vector<std::string>{std::string(length, 'b')});
        // Compares addresses: first and third were given the same text at different times and must
        // share one stored key.
        EXPECT_EQ(&(*first.serializationProperties().begin())->name(),
                  &(*third.serializationProperties().begin())->name());
    }
    // Objects of one class share their keys, on every thread.
    const Margins a, b;
    EXPECT_EQ(&a.findProperty("left")->name(), &b.findProperty("left")->name());
    // Sized before the threads start, and each thread writes to its own element, so neither a lock
    // nor a reallocation comes into play.
    std::vector<const std::string*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            // Many short-lived objects per thread make it likely that the threads look up the key
            // at the same time. An object's end must not free the shared text, whose address is
            // kept.
            for (int round = 0; round < 1000; ++round) {
                const Margins made;
                seen[i] = &made.findProperty("left")->name();
            }
        });
    // All threads must be joined before seen is read, as nothing else orders their writes with the
    // checks below.
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string* name : seen)
        EXPECT_EQ(name, &a.findProperty("left")->name());
}

// The margins of Margins, with their properties made when first walked (all, or none when the
// making fails).
class DeferredMargins : public AbstractSerializationPropContainer
{
public:
    // Only announces the properties; makeSerializationProperties creates them later, when the list
    // is first needed.
    DeferredMargins() { deferSerializationProperties(); }

    // Gives 0 while nothing has been made, the same value a new Made starts with, and does not
    // trigger the making.
    int left() const { return m_made ? m_made->left : 0; }
    bool made() const { return m_made != nullptr; }
    int makings = 0;
    int initCount = 0;
    bool failNextMaking = false;

    void initAfterDeserialization() override { ++initCount; }

protected:
    // Called by the base class when the list is first walked. The attempt is counted before it can
    // fail, and the flag is cleared as it is read, so one failure is followed by a normal making.
    // If the constructor throws, the assignment is not reached and m_made stays null.
    void makeSerializationProperties() override
    {
        ++makings;
        m_made = std::make_unique<Made>(this, std::exchange(failNextMaking, false));
    }

private:
    // Holds the values and their properties in one heap block, so the addresses given to the
    // getters and setters do not change. The properties register with the owner, not with this
    // block.
    struct Made
    {
        Made(DeferredMargins* owner, bool fail)
            : leftProperty(owner, "left", getter(&left), setter(&left)),
              topProperty(owner, "top", getter(&top), setter(&top))
        {
            // Thrown after both properties have been constructed and registered. Unwinding
            // destroys them, and they must leave the owner's list then, or it would keep pointers
            // into freed memory.
            if (fail)
                throw std::runtime_error("no room");
        }
        // The values are declared before the properties that refer to them, so they are
        // initialized first and outlive them on destruction.
        int left = 0;
        int top = 0;
        SerializationProperty<int> leftProperty;
        SerializationProperty<int> topProperty;
    };
    std::unique_ptr<Made> m_made;
};

// Going through the list is itself a walk, so on a deferred container this call makes the
// properties if they are not there yet.
std::vector<std::string> propertyNames(const AbstractSerializationPropContainer& container)
{
    std::vector<std::string> names;
    for (const ISerializationProperty* property : container.serializationProperties())
        names.push_back(property->name());
    return names;
}

// Every walk of the list makes the deferred properties once, and then finds what an eager
// container of the same properties has, in the same order.
TEST(PropertyContainer, DeferredPropertiesAreMadeByTheFirstWalk)
{
    const Margins eager;
    // Each entry reaches the list by another way, including those where the deferred container is
    // the source or the right-hand side. The one that reads a document stores 0, the default, so
    // that the comparison with eager at the end holds for it too.
    const std::vector<std::pair<const char*, std::function<void(DeferredMargins&)>>> walks = {
        {"toJson", [](DeferredMargins& m) { (void)m.toJson(JsonPointer(), nullptr); }},
        {"writeJsonText", [](DeferredMargins& m) { (void)writeJsonText(m); }},
        {"fromJson", [](DeferredMargins& m) { readDocument(m, Json::parse(R"J({"top": 0})J")); }},
        {"assignFrom", [&](DeferredMargins& m) { m.assignFrom(&eager); }},
        {"assignFrom as source", [](DeferredMargins& m) { Margins().assignFrom(&m); }},
        {"findProperty", [](DeferredMargins& m) { (void)m.findProperty("nothing"); }},
        {"differingProperties", [&](DeferredMargins& m) { (void)m.differingProperties(eager, false); }},
        {"compared with", [&](DeferredMargins& m) { (void)(eager == m); }},
        {"serializationProperties", [](DeferredMargins& m) { (void)m.serializationProperties().begin(); }},
    };
    for (const auto& [name, walk] : walks) {
        SCOPED_TRACE(name);
        // A new object for each walk, since one whose properties exist already would show nothing.
        DeferredMargins deferred;
        EXPECT_FALSE(deferred.made());
        walk(deferred);
        EXPECT_EQ(deferred.makings, 1);
        EXPECT_EQ(propertyNames(deferred), propertyNames(eager));
        // Asked again after the names were listed: a second walk must find the properties and not
        // make them anew.
        EXPECT_EQ(deferred.makings, 1);
        // The two classes build their keys separately but share one stored text for "top".
        EXPECT_EQ(&deferred.findProperty("top")->name(), &eager.findProperty("top")->name());
        EXPECT_EQ(deferred.findProperty("bottom"), nullptr);
        EXPECT_EQ(deferred.toJson(JsonPointer(), nullptr), eager.toJson(JsonPointer(), nullptr));
        // Compared both ways, because each operand in turn leads the comparison.
        EXPECT_TRUE(deferred == eager);
        EXPECT_TRUE(eager == deferred);
    }
}

// An empty object holds no key to read, so it makes nothing; anything else reads as from an eager
// container.
TEST(PropertyContainer, DeferredPropertiesReadAsEagerOnes)
{
    DeferredMargins deferred;
    deferred.fromJson(JsonPointer(), Json(), nullptr);
    EXPECT_EQ(deferred.initCount, 0);
    // An empty object is still a completed read, so the hook runs, unlike for null above.
    readDocument(deferred, Json::object());
    EXPECT_EQ(deferred.initCount, 1);
    EXPECT_FALSE(deferred.made());

    LogCapture log;
    Margins eager;
    // The deferred container still has no properties here. To report the failure under 'left', its
    // first property, it has to make them, which the check after the loop confirms.
    for (AbstractSerializationPropContainer* container : {static_cast<AbstractSerializationPropContainer*>(&deferred),
                                                          static_cast<AbstractSerializationPropContainer*>(&eager)}) {
        try {
            container->fromJson(JsonPointer(), Json(5), nullptr);
            ADD_FAILURE() << "a number is no object";
        } catch (const BaseException& error) {
            EXPECT_NE(std::string(error.what()).find("property 'left' of '"), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(deferred.made());

    DeferredMargins read;
    readDocument(read, Json::parse(R"J({"left": 3})J"));
    EXPECT_EQ(read.left(), 3);
    EXPECT_EQ(read.initCount, 1);
    // The target has made nothing yet, so the assignment must first create its properties and then
    // store the 3.
    DeferredMargins assigned;
    assigned.assignFrom(&read);
    EXPECT_EQ(assigned.left(), 3);
}

// Properties made before a failure go with the failed block: the list forgets them and the next
// walk makes them again.
TEST(PropertyContainer, AFailedMakingLeavesThePropertiesDeferred)
{
    DeferredMargins deferred;
    deferred.failNextMaking = true;
    // The exception from the making reaches the caller of findProperty unchanged.
    EXPECT_THROW((void)deferred.findProperty("left"), std::runtime_error);
    EXPECT_FALSE(deferred.made());
    // Listing the names triggers the second attempt. Exactly two names must appear: entries left
    // over from the failed block would come on top of them.
    EXPECT_EQ(propertyNames(deferred), (std::vector<std::string>{"left", "top"}));
    // One failed attempt and one that succeeded.
    EXPECT_EQ(deferred.makings, 2);
}

} // namespace
} // namespace JXV::serialization::test
