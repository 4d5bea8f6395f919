/*
 * Feeds damaged, oversized and deeply nested JSON to the table format and colour classes and
 * checks that each input is either read or refused with a BaseException. The damaged inputs come
 * from a golden file whose entries give a class, the JSON and the key to be blamed, and a new
 * object is made for each entry. The second test builds its extreme inputs in code, since they aim
 * at the parser's limits as well as at the properties.
 */
#include "TableTestSupport.h"

#include <Tessel/table/CellFormat.h>
#include <Tessel/table/FrameFormat.h>
#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/RelativeColor.h>
#include <Tessel/table/TableXFormat.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::CellFormat;
using tableX::FrameFormat;
using tableX::ReferenceColor;
using tableX::RelativeColor;
using tableX::TableXFormat;

// A new object for each input keeps values read from an earlier one out of the result. An unknown
// class name makes at() throw, so a misspelt fixture entry fails the test and is not skipped.
std::shared_ptr<serialization::ISerializationObject> freshObject(const std::string& className)
{
    static const std::map<std::string, std::function<std::shared_ptr<serialization::ISerializationObject>()>> makers = {
        {"CellFormat", [] { return std::make_shared<CellFormat>(); }},
        {"FrameFormat", [] { return std::make_shared<FrameFormat>(); }},
        {"TableXFormat", [] { return std::make_shared<TableXFormat>(); }},
        {"ReferenceColor", [] { return std::make_shared<ReferenceColor>(); }},
        {"RelativeColor", [] { return std::make_shared<RelativeColor>(); }},
    };
    return makers.at(className)();
}

// Each input of the fixture either reads (the Part's result) or fails with the framework's error
// naming its key; nothing crashes, and what was read writes again.
TEST(TableHostileInputTest, DamagedTableJsonReadsOrFailsNamingTheKey)
{
    const auto handler = loadModelLibraries();
    const auto manager = factoryManagerOf(*handler);
    LogCapture capture;
    const ThreadCpuTimer cpu;
    for (const Json& input : readGolden("TableHostileInputs.json")) {
        const std::string className = input.at("class").get<std::string>();
        SCOPED_TRACE(className + " " + input.at("json").dump());
        const auto object = freshObject(className);
        const std::string message =
            thrownMessage<BaseException>([&] { readInto(*object, input.at("json"), manager); });
        // A null key marks an input that has to read without error, and the object must then be
        // writable too. Otherwise the message has to name the given property.
        if (input.at("key").is_null()) {
            EXPECT_EQ(message, "");
            EXPECT_NO_THROW(writeJsonShared(*object));
        } else {
            EXPECT_NE(message.find("Failed to deserialize Framework B property '" + input.at("key").get<std::string>() +
                                   "'"),
                      std::string::npos)
                << message;
        }
    }
    // The limit is on processor time for the whole fixture, so an input that makes reading very
    // slow fails as well.
    EXPECT_LT(cpu.milliseconds(), 400.0);
}

TEST(TableHostileInputTest, HugeNumbersAndDeepNestingAreRefused)
{
    const auto handler = loadModelLibraries();
    const auto manager = factoryManagerOf(*handler);
    LogCapture capture;

    // Too large for a double: refused by the parser or by the property, never read as infinity.
    for (const char* text : {R"({"padding": [1e400, null, null, null]})", R"({"origFormats": [{"width": -1e400}]})",
                             R"({"id": "x", "formats": [[1e400, null]]})"}) {
        SCOPED_TRACE(text);
        // Parsing and the three reads share one block because the refusal may come from either.
        // Each text fits one of the classes, and it is enough that one step throws.
        EXPECT_THROW(
            {
                const Json json = serialization::parseJson(text);
                CellFormat cell;
                FrameFormat frame;
                TableXFormat table;
                readInto(cell, json, manager);
                readInto(frame, json, manager);
                readInto(table, json, manager);
            },
            BaseException);
    }

    // Nesting within the parser's limits fails on its first wrong type.
    std::string nested = "0";
    // Wraps the 0 in 400 arrays, deep enough to strain a recursive reader but still accepted by
    // the parser, since parseJson below stands outside the expected throw.
    for (int depth = 0; depth < 400; ++depth)
        nested = "[" + nested + "]";
    const std::string frames = R"({"formats": [[0, {"frame": [)" + nested + R"(, null, null, null]}]]})";
    const std::string formats = R"({"formats": )" + nested + "}";
    const std::string padding = R"({"padding": )" + nested + "}";
    for (const auto& [text, object] : std::vector<std::pair<std::string, std::shared_ptr<serialization::ISerializationObject>>>{
             {frames, std::make_shared<TableXFormat>()},
             {formats, std::make_shared<TableXFormat>()},
             {padding, std::make_shared<CellFormat>()},
         }) {
        const Json json = serialization::parseJson(text);
        EXPECT_THROW(readInto(*object, json, manager), BaseException);
    }
    // The brackets are balanced, so depth is the only reason to refuse. The parser has to throw
    // before 100000 levels can use up the stack.
    EXPECT_THROW(serialization::parseJson(std::string(100000, '[') + std::string(100000, ']')), BaseException);
}

} // namespace
} // namespace JXV::worksheet::model::test
