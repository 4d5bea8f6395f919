/*
 * Feeds the JSON reader malformed, oversized, deeply nested and randomly mutated input and checks
 * either the value read or the text of the refusal. parseError turns a refusal into its text, and
 * readAsTheLibraryReads runs Json::parse first and takes its result as the standard for parseJson.
 * Later tests pass parsed documents on to readDocument, where an error must also name the place of
 * the bad value. The last test writes a graph with shared objects, compares it with a stored file
 * and reads it back.
 */
#include "TestSupport.h"

#include <Serialization/JsonDiscard.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>


#include <cmath>
#include <iterator>
#include <random>
#include <string>

namespace JXV::serialization::test {
namespace {

// Returns an empty string when the text is read, so a caller compares with "" to demand success. A
// refusal must also log exactly one warning, which is checked here for all callers.
std::string parseError(const std::string& text, const JsonLimits& limits = {})
{
    LogCapture log;
    try {
        (void)parseJson(text, limits);
    } catch (const BaseException& error) {
        EXPECT_EQ(log.warnings().size(), 1u);
        return error.what();
    }
    return {};
}

// A fixture that cannot be opened is reported here and yields an empty string, which parseJson
// then refuses.
std::string readFixture(const char* name)
{
    QFile file(QStringLiteral(SERIALIZATION_TEST_DATA_DIR "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

TEST(ParseJson, KeepsKeyOrderAndRejectsWhatExceedsTheLimits)
{
    // The keys are deliberately unsorted, so a parser that sorted them would give another dump.
    const Json json = parseJson(R"J({"b": 1, "a": {"y": "[[{{", "x": 2}})J");
    EXPECT_EQ(json.dump(), R"J({"b":1,"a":{"y":"[[{{","x":2}})J");

    JsonLimits tight;
    tight.maxDepth = 3;
    tight.maxObjectMembers = 2;
    tight.maxBytes = 40;
    // Only two levels are open outside the string, below the limit of 3. The escaped quote must
    // not end the string, or the brackets after it would be counted.
    EXPECT_EQ(parseError(R"J([[["}}}]]]\"[["]]])J", tight), "") << "brackets inside strings do not count";
    struct Case
    {
        std::string text;
        const char* error;
    };
    // Byte positions count from zero: in the first text the fourth bracket is byte 3, and in the
    // second the colon after the third key is byte 16. The third text is one byte over the limit
    // of 40.
    const Case cases[] = {
        {"[[[[1]]]]", "JSON nesting exceeds the limit of 3 levels at byte 3"},
        {R"J({"a":1,"b":2,"c":3})J", "JSON object with more than 2 members at byte 16"},
        {std::string(41, ' '), "JSON text of 41 bytes exceeds the limit of 40 bytes"},
        {"[1e400]", "Invalid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"\"\xff\"", "Invalid JSON: [json.exception.parse_error.101]"},
        {"", "Invalid JSON: [json.exception.parse_error.101]"},
        {R"J({"a": NaN})J", "Invalid JSON: [json.exception.parse_error.101]"},
    };
    for (const Case& c : cases) {
        const std::string error = parseError(c.text, tight);
        // With a start position of 0, rfind matches at the beginning or not at all, so this is a
        // prefix test. The rest of the library's message is left open.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << ": " << error;
    }
    // Called without limits, so the default depth of 512 applies and 600 brackets exceed it.
    EXPECT_NE(parseError(std::string(600, '[') + std::string(600, ']')).find("nesting exceeds the limit of 512"),
              std::string::npos);
}

// Texts that the JSON library alone would read slowly or wrongly: each is read (or refused) in
// time linear in its length, well within the bound even on a loaded machine.
TEST(ParseJson, HostileTextsAreReadOrRefusedQuickly)
{
    // Builds 32 objects of 19999 members each, 639968 in all. The members sit in few, large
    // objects because a slow search for repeated keys costs most within one object.
    std::string wide = "[";
    for (int object = 0; object < 32; ++object) {
        wide += object ? ",{" : "{";
        for (int member = 0; member < 19999; ++member)
            wide += (member ? ",\"" : "\"") + std::to_string(member) + "\":" + std::to_string(member);
        wide += "}";
    }
    wide += "]";
    // One level below the default limit of 512, so this text must be read.
    std::string deep = std::string(511, '[') + std::string(511, ']');

    // Started after both texts are built, so that the time measured is that of parsing and not of
    // joining strings.
    const ThreadCpuTimer cpu;
    const Json wideJson = parseJson(wide);
    ASSERT_EQ(wideJson.size(), 32u);
    EXPECT_EQ(wideJson[31].size(), 19999u);
    // The last member of the last object holds its own index, which shows that nothing was dropped
    // on the way.
    EXPECT_EQ(wideJson[31]["19998"], 19998);
    EXPECT_NO_THROW(parseJson(deep));
    // The brackets are never closed, yet the error must be the one about depth: the parser has to
    // stop at the limit and not run on to the end of the text.
    EXPECT_NE(parseError(std::string(2000000, '[')).find("nesting exceeds the limit"), std::string::npos);
    EXPECT_LT(cpu.milliseconds(), 40'000.0) << "a parse quadratic in the members of one object takes minutes here";
}

TEST(ParseJson, RepeatedKeysKeepTheFirstPlaceAndTheLastValue)
{
    // With 3 members the text is {"k0":0,"k1":1,"k2":2,"k1":"again"}: three members remain, and
    // the second, k1, holds "again". The larger object must follow the same rule.
    for (const int members : {3, 40}) {
        std::string text = "{";
        for (int i = 0; i < members; ++i)
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        text += "\"k1\":\"again\"}";
        const Json json = parseJson(text);
        EXPECT_EQ(json.size(), std::size_t(members)) << members;
        EXPECT_EQ(std::next(json.begin())->get<std::string>(), "again") << members;
    }
}

// The same value with the same number kinds (unsigned, signed, float), which JSON's equality ignores.
bool sameJson(const Json& a, const Json& b)
{
    // The size check comes before the walks below, which step through both values together and
    // would otherwise run past the end of the shorter one.
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_object()) {
        // Members are compared by position, so the same keys in another order count as a
        // difference.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !sameJson(*ia, *ib))
                return false;
        return true;
    }
    // NaN is unequal to itself, so two NaN values need a test of their own to count as the same.
    return a == b || (a.is_number_float() && std::isnan(a.get<double>()) && std::isnan(b.get<double>()));
}

// parseJson reads text as the JSON library reads it, or refuses it in the library's words.
::testing::AssertionResult readAsTheLibraryReads(const std::string& text)
{
    // Stays empty when the library reads the text; the checks below take an empty string to mean
    // success.
    std::string expectedError;
    Json expected;
    try {
        expected = Json::parse(text);
    } catch (const Json::exception& error) {
        expectedError = std::string("Invalid JSON: ") + error.what();
    }
    LogCapture log;
    try {
        // The default limits apply here, so the texts compared must stay within them: a limit
        // error is not in the library's words and would count as a mismatch.
        const Json json = parseJson(text);
        if (!expectedError.empty())
            return ::testing::AssertionFailure() << text << ": read, where the library says " << expectedError;
        if (!sameJson(json, expected))
            return ::testing::AssertionFailure() << text << ": " << json.dump() << " for " << expected.dump();
    } catch (const BaseException& error) {
        // This also covers a text that the library reads and parseJson refuses, since no error
        // text equals the empty expectedError.
        if (error.what() != expectedError)
            return ::testing::AssertionFailure() << text << ": " << error.what() << " for " << expectedError;
    }
    return ::testing::AssertionSuccess();
}

// Whatever the text, parseJson reads what the JSON library reads, or refuses it in the library's words.
TEST(ParseJson, ReadsAndRefusesAsTheJsonLibraryDoes)
{
    // Many texts sit right at a boundary. For example, 18446744073709551615 is the largest
    // unsigned 64-bit integer and stays an integer, while the next number, 18446744073709551616,
    // becomes a float; sameJson notices if parseJson picks another kind.
    const std::string texts[] = {
        // Read.
        " \t\r\n{\"a\" : [1, -1, 0, -0, 7 ] ,\"b\":{}, \"c\":[[],{},[{}]]}\n ",
        "[1.5, -2.5e-3, 1E5, 1e+2, 0.1, 0e0, -0.0, 2.2250738585072014e-308, 1.7976931348623157e308]",
        "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
        "[123456789012345678901234567890, 1e-400, -1e-400]",
        "[4.9e-324, 5e-324, 1e-320, 2.2250738585072011e-308, 123456789012345678, -123456789012345678]",
        "[1234567890123456789, -1234567890123456789, 9223372036854775807, 0.30000000000000004, 1e22, 1e23]",
        "\"\\u00e9\\u20AC\\ud83d\\ude00\\u0000\\\"\\\\\\/\\b\\f\\n\\r\\t\"",
        "[\"\u00e4\u20ac\U0001F600\x7f\", \"\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\"]",
        "\xEF\xBB\xBF[true,false,null]",
        "\xEF\xBB\xBF 1",
        "{\"k\":1,\"\":2,\"k\":{\"k\":[3]}}",
        "\"\"",
        "-12",
        // Refused.
        "", " ", "[1,]", "[1 2]", "{\"a\" 1}", "{\"a\":1,}", "{,}", "{1:2}", "01", "-", "-a", "1.", "1.e1", "1e", "1e+",
        ".5", "+1", "tru", "nul", "falsey", "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\u12g4\"", "\"\\ud800\"",
        "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"\\ud800\\n\"", "\"\xc0\x80\"", "\"\xc1\xbf\"",
        "\"\xe0\x9f\xbf\"", "\"\xed\xa0\x80\"", "\"\xf0\x8f\xbf\xbf\"", "\"\xf4\x90\x80\x80\"",
        "\"\xf5\x80\x80\x80\"", "\"\xe2\x82\"", "\"\xe2\x82", "\"\x80\"", "\"a\x01\"", "\"a\nb\"", "[1] 2",
        "[1]]", "\xEF\xBB", "\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF" "1", "{", "[", "]", "}", "1e400", "[-1e400]",
        "[1,\"a\":2]", "{\"a\":1 \"b\":2}", "[true false]", "nan", "[Infinity]", "/*c*/1", "'a'", "[\"\\",
    };
    for (const std::string& text : texts)
        EXPECT_TRUE(readAsTheLibraryReads(text));
}

// Texts near valid JSON, mutated at random a few bytes at a time: each is read as the library reads
// it or refused in its words.
TEST(ParseJson, MutatedTextsAreReadAndRefusedAsTheJsonLibraryDoes)
{
    const std::string seeds[] = {
        R"J({"a":[1,-2,3.5e-1,true,false,null],"b":{"c":"d\u00e9\n","":[]},"e":-0.0})J",
        R"J([18446744073709551615,-9223372036854775808,1e308,"\ud83d\ude00",{"k":{"k":[{}]}}])J",
        "[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\",0,10,123456789012345678901]",
    };
    // Mostly characters with a meaning in JSON, so that an edit tends to hit the grammar, plus
    // bytes that break UTF-8 sequences. It must not hold a NUL byte, which parseJson refuses in
    // words of its own.
    const std::string alphabet = "{}[],:\"\\/ \t\n0123456789-+.eEtrufalsn\x80\xc3\xa9\xed\xbfu";
    // The fixed seed and the plain remainders, in place of library distributions, give the same
    // texts on every run and platform, so a failure can be repeated.
    std::mt19937 engine(20261220);
    for (int round = 0; round < 8000; ++round) {
        // Each round starts again from an unedited seed, so that the text stays close to valid
        // JSON and edits do not pile up over the rounds.
        std::string text = seeds[round % std::size(seeds)];
        const int edits = 1 + static_cast<int>(engine() % 4);
        // Erasing can empty the text, and the remainder by its size below would then divide by
        // zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = engine() % text.size();
            const char c = alphabet[engine() % alphabet.size()];
            switch (engine() % 3) {
            case 0: text[at] = c; break;
            case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
            default: text.erase(at, 1); break;
            }
        }
        ASSERT_TRUE(readAsTheLibraryReads(text));
    }
}

// A tree dropped through discardJson is freed whole (the sanitizer build reports what is not),
// however deep it nests.
TEST(DiscardJson, FreesTreesOfAnyShapeAndLeavesNull)
{
    // Built by hand because parseJson would refuse a text nested this deep.
    Json deep = Json::object();
    Json* inner = &deep;
    // Levels alternate: level 0 puts an array under "k", level 1 appends an object to that array,
    // and so on. The pointer to the innermost value stays valid because each container gets just
    // one child. The last level leaves an empty object, which the string then replaces.
    for (int level = 0; level < 100000; ++level)
        inner = inner->is_object() ? &((*inner)["k"] = Json::array()) : &inner->emplace_back(Json::object());
    *inner = "leaf";
    Json mixed = parseJson(R"J({"a":[1,"two",[3,{"b":[]}],{}],"c":{"d":{"e":[null,true,4.5]}},"f":"g"})J");
    Json flat = parseJson(R"J([1,"a long text that is not kept inside its string",{},[],null])J");
    for (Json* json : {&deep, &mixed, &flat}) {
        discardJson(*json);
        EXPECT_TRUE(json->is_null());
    }
    // A value without children must end as null too.
    Json scalar = "text";
    discardJson(scalar);
    EXPECT_TRUE(scalar.is_null());
}

// The JSON library takes a NUL byte between tokens for the end of the text, so it would read the
// first text as 123 and ignore what follows the byte in the second.
TEST(ParseJson, ANulByteIsRefused)
{
    // The lengths are given explicitly because a string made from the bare literal would end at
    // its first NUL byte.
    for (const std::string& text : {std::string("123\0", 4), std::string("{\"a\":1}\0{", 9),
                                    std::string("[\"a\0b\"]", 7)})
        EXPECT_EQ(parseError(text).rfind("JSON text holds a NUL byte at byte ", 0), 0u) << text;
}

TEST(ParseJson, AFileOverTheLimitIsRefusedBeforeItIsRead)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("big.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Setting the length writes no data, so the test needs little disk space. The cast comes
    // before the shift because 3 << 30 does not fit a 32-bit int; the result is the 3221225472 of
    // the message below.
    ASSERT_TRUE(file.resize(qint64(3) << 30)) << "a sparse file of 3 GiB";
    file.close();
    JsonLimits limits;
    LogCapture log;
    try {
        (void)readJsonFile(path, limits);
        ADD_FAILURE() << "no error";
    } catch (const BaseException& error) {
        // The second number is the default byte limit, 64 MiB; a change of that default must be
        // made here too.
        EXPECT_STREQ(error.what(), "JSON text of 3221225472 bytes exceeds the limit of 67108864 bytes");
    }

    // The same path cut down to a short text must now be read, which shows that the size alone
    // caused the refusal.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"J({"a": [1, 2]})J");
    file.close();
    EXPECT_EQ(readJsonFile(path).dump(), R"J({"a":[1,2]})J");
    EXPECT_THROW(readJsonFile(folder.filePath("missing.json")), BaseException);
}

// Documents from outside: every one is read without a crash, with an error naming the way to the
// bad value where it is bad.
TEST(HostileDocuments, FailWithTheirPathOrReadSoundly)
{
    struct Case
    {
        const char* document;
        const char* error; // the end of the error text; empty when the document reads
    };
    // The path leads to the object that owns the property, not to the property: a bad "left" is
    // reported at /children/0/frame. For the document itself the path is empty, hence "at :" in
    // the labels case. In the last case the reference leads nowhere, but its key is unknown and so
    // nothing follows it.
    const Case cases[] = {
        {R"J({"children": [{"$(type)": "Node", "pair": [1]}]})J",
         "'pair' of 'Node' at /children/0: [json.exception.out_of_range.401] array index 1 is out of range"},
        {R"J({"children": [{"$(type)": "Node", "frame": {"left": [0]}}]})J",
         "'left' of 'Margins' at /children/0/frame: [json.exception.type_error.302] type must be number, but is array"},
        {R"J({"children": [{"$(type)": "Node", "frames": [{"top": 2e10}]}]})J",
         "'top' of 'Margins' at /children/0/frames/0: [json.exception.out_of_range.406] number 20000000000 is out of range "
         "for int32"},
        {R"J({"margins": {"left": null}})J",
         "'left' of 'Margins' at /margins: [json.exception.type_error.302] type must be number, but is null"},
        {R"J({"style": {"$(type)": "Style", "anchor": [1]}})J",
         "'anchor' of 'Style' at /style: [json.exception.out_of_range.401] array index 1 is out of range"},
        {R"J({"labels": {"a": 1}})J",
         "'labels' of 'Node' at : [json.exception.type_error.302] type must be string, but is number"},
        {R"J({"name": "x", "visible": true, "tags": [], "children": [], "links": null, "bytes": "@@"})J", ""},
        {R"J({"unknown": {"deep": [1, 2, {"$(ref)": "/nowhere"}]}})J", ""},
    };
    for (const Case& c : cases) {
        Node node;
        std::string error;
        {
            // The inner block limits the capture to the read itself; the checks below run after it
            // has ended.
            LogCapture log;
            try {
                readDocument(node, parseJson(c.document));
            } catch (const BaseException& caught) {
                error = caught.what();
            }
        }
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.document;
            continue;
        }
        const std::string expected = c.error;
        // Guards the subtraction below: with a shorter error text it would wrap around to a huge
        // position, and substr would throw.
        ASSERT_GE(error.size(), expected.size()) << c.document << ": " << error;
        EXPECT_EQ(error.substr(error.size() - expected.size()), expected) << c.document << ": " << error;
        EXPECT_EQ(error.rfind("Failed to deserialize Framework B property '", 0), 0u) << error;
    }
}

TEST(HostileDocuments, NonFiniteNumbersInMemoryAreReadErrors)
{
    // JSON text has no form for these values, so they can reach the reader only through a tree
    // built in memory.
    for (const double value : {std::nan(""), double(INFINITY)}) {
        Json json = Json::object();
        json["scale"] = value;
        Node node;
        LogCapture log;
        EXPECT_THROW(readDocument(node, json), BaseException);
        // The refused value must not have been stored; 1.0 is the default.
        EXPECT_EQ(node.scale, 1.0);
    }
}

TEST(HostileDocuments, DeeplyNestedRecordsAreStoppedByTheParser)
{
    std::string text;
    // Each round opens two levels, an object and its children array, so the limit of 512 is passed
    // in the 257th record.
    for (int i = 0; i < 100000; ++i)
        text += R"J({"$(type)":"Node","children":[)J";
    EXPECT_NE(parseError(text).find("nesting exceeds the limit"), std::string::npos);
}

TEST(StoredDocuments, SharedGraphMatchesItsGoldenFile)
{
    // One object is held in three places: the palette, featured and the shelf. Written and read
    // back, it must still be one object.
    const auto shared = std::make_shared<Style>();
    shared->m_weight = 700;
    shared->anchor = {3, 4};
    Gallery gallery;
    // The first key holds the two characters that JSON Pointer escapes, '/' as ~1 and '~' as ~0,
    // so a path through this entry spells it dark~1bold~01.
    gallery.palette = {{"dark/bold~1", shared}, {"plain", std::make_shared<Style>()}};
    gallery.featured = shared;
    gallery.shelf = {shared, nullptr};

    const Json golden = parseJson(readFixture("shared-graph.json"));
    // Compared as indented text, which covers the order of keys and lets a mismatch be found by
    // its line.
    EXPECT_EQ(writeDocument(gallery).dump(2), golden.dump(2));

    Gallery read;
    readDocument(read, golden);
    // These compare pointers, so an equal copy of the style would fail.
    EXPECT_EQ(read.featured, read.palette["dark/bold~1"]);
    EXPECT_EQ(read.shelf[0], read.featured);
    EXPECT_EQ(writeDocument(read), golden);
}

} // namespace
} // namespace JXV::serialization::test
