// Cell JSON from outside: every document reads soundly or fails with an error that names the way
// to the bad value, quickly and without a crash.

#include "ExerciseTestSupport.h"

#include <Serialization/SerializationObjectManager.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace JXV;
using namespace JXV::exercise;
using namespace JXV::exercise::test;

namespace {

// CPU milliseconds of one reading; the slowest input reads in well under 100 ms in a release build.
constexpr double kCpuBound = 1000.0;

// A file that cannot be opened is recorded as a test failure with its name, and the caller then
// goes on with an empty text.
std::string fixtureText(const std::string& name)
{
    std::ifstream file(std::string(VELMORA_TEST_DATA_DIR) + "/hostile/" + name);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The cell list read back and written again, or "error: " and the error. Only the cells' reading
// is timed: parsing 10 MB alone takes seconds in a sanitizer build.
std::string readList(const std::string& text)
{
    LogCapture log;
    CellList list;
    try {
        // Parsing sits inside the try, so the parser's own errors, such as the nesting limit, come
        // back as "error: " text just like errors from reading cells.
        const Json json = serialization::parseJson(text);
        const ThreadCpuTimer cpu;
        readDocument(list, json);
        // A reading that throws jumps past this line, so the time bound applies to documents that
        // read to the end.
        EXPECT_LT(cpu.milliseconds(), kCpuBound);
    } catch (const BaseException& error) {
        return std::string("error: ") + error.what();
    }
    // Writing happens outside the try, so an exception raised here ends the test and is not
    // mistaken for a reading error.
    return list.toJson(JsonPointer(), std::make_shared<serialization::SerializationObjectManager>()).dump();
}

// expected is the whole list written back, or the end of the error.
void expectRead(const std::string& name, const std::string& text, const std::string& expected)
{
    SCOPED_TRACE(name);
    const std::string result = readList(text);
    // The first character of the expectation picks the kind of check: text starting with a brace
    // must equal the whole output, and anything else must be the tail of an error. An expected
    // error therefore must not begin with a brace.
    if (expected.rfind("{", 0) == 0) {
        EXPECT_EQ(result, expected);
        return;
    }
    // The output is cut to 300 characters because a document that unexpectedly reads can be
    // megabytes long.
    ASSERT_EQ(result.rfind("error: ", 0), 0u) << result.substr(0, 300);
    // Keeps the unsigned subtraction below from wrapping when the error is shorter than the
    // expected tail.
    ASSERT_GE(result.size(), expected.size()) << result;
    EXPECT_EQ(result.substr(result.size() - expected.size()), expected) << result;
}

} // namespace

TEST(HostileCells, FixturesReadSoundlyOrFailNamingTheKey)
{
    // A cell whose type is missing or unknown becomes null and its neighbours still read, but a
    // type that is not text fails the whole list. A bare value where a list belongs is taken as a
    // list of one, so 5 reads as [5]. Bad members are reported with their name, their class and
    // the path to the cell; a document nested too deeply fails in the parser, before there is a
    // cell to name.
    const std::pair<const char*, const char*> cases[] = {
        {"type-missing.json", R"J({"elements":[null,{"$(type)":"Element_int","defaultValue":2}]})J"},
        {"type-unknown.json", R"J({"elements":[null,null,null,null]})J"},
        {"type-number.json",
         "Failed to deserialize Framework B property 'elements' of 'CellList' at : "
         "[json.exception.type_error.302] type must be string, but is number"},
        {"int-null.json",
         "'defaultValue' of 'Element_int' at /elements/0: [json.exception.type_error.302] type must be number, but "
         "is null"},
        {"int-text.json", "'correctValue' of 'Element_int' at /elements/0: [json.exception.type_error.302] type "
                          "must be number, but is string"},
        {"int-1e300.json",
         "'defaultValue' of 'Element_int' at /elements/0: [json.exception.out_of_range.406] number "
         "1.0000000000000001e+300 is out of range for int32"},
        {"float-1e300.json", "'incorrectValues' of 'Element_float' at /elements/0: "
                             "[json.exception.out_of_range.406] number -1.0000000000000001e+300 is out of range for float"},
        {"list-scalar.json", R"J({"elements":[{"$(type)":"Element_int","incorrectValues":[5]},)J"
                             R"J({"$(type)":"Element_ArithmeticOperation","incorrectValues":["Division"]}]})J"},
        {"list-object.json", R"J({"elements":[{"$(type)":"Element_unistring","incorrectValues":["Bee","Sea"]}]})J"},
        {"operand-list-scalar.json",
         "'absoluteValue' of 'OperandValue' at /elements/0/incorrectValues: [json.exception.type_error.305] cannot use "
         "operator[] with a string argument with number"},
        {"operand-text.json", "cannot use operator[] with a string argument with string"},
        {"deep-list.json", "'incorrectValues' of 'Element_int' at /elements/0: [json.exception.type_error.302] "
                           "type must be number, but is array"},
        {"deep-operand.json", "'absoluteValue' of 'OperandValue' at /elements/0/defaultValue: [json.exception.type_error.302] "
                              "type must be number, but is object"},
        {"deep-beyond-limit.json", "JSON nesting exceeds the limit of 512 levels at byte 569"},
    };
    for (const auto& [file, expected] : cases)
        expectRead(file, fixtureText(file), expected);
}

TEST(HostileCells, NonFiniteNumbersInMemoryAreReadErrors)
{
    for (const char* type : {"Element_int", "Element_float"}) {
        // JSON text has no notation for infinity or NaN, so the document is built in memory and
        // given to the reader directly, without passing through the parser.
        for (const double value : {double(INFINITY), -double(INFINITY), std::nan("")}) {
            Json cell = Json::object();
            cell["$(type)"] = type;
            cell["correctValue"] = value;
            const Json document = {{"elements", Json::array({cell})}};
            const Failure failure = failureOf([&] {
                CellList list;
                readDocument(list, document);
            });
            SCOPED_TRACE(failure.message);
            // The error has to name the member, the tag of the cell and the path, which is what
            // leads a user to the bad number in a long document.
            EXPECT_NE(failure.message.find(std::string("'correctValue' of '") + type + "' at /elements/0"),
                      std::string::npos);
            EXPECT_NE(failure.message.find("is out of range for"), std::string::npos);
        }
    }
}

TEST(HostileCells, LongTextsReadWhole)
{
    // 10 * 1024 * 1024 gives 10,485,760 characters. The text must come back complete, since the
    // whole output is compared, and the reading must stay within the CPU bound.
    const std::string longText(10 * 1024 * 1024, 'a');
    for (const char* type : {"Element_string", "Element_unistring", "Element_text"}) {
        const std::string document =
            std::string(R"J({"elements": [{"$(type)": ")J") + type + R"J(", "defaultValue": ")J" + longText +
            R"J(", "incorrectValues": ["b"]}]})J";
        // Written without the blanks the input has after its colons, because the list is written
        // back as compact JSON.
        const std::string expected = std::string(R"J({"elements":[{"$(type)":")J") + type +
                                     R"J(","defaultValue":")J" + longText + R"J(","incorrectValues":["b"]}]})J";
        expectRead(type, document, expected);
    }
}
