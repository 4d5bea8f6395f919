/*
 * Checks how JSON entries become logic nodes, how those nodes are written back and which error a
 * bad entry ends in. Most tests send entries through nodeFromJson and compare exact type texts,
 * messages or the output of nodeToJson. Tables pair an entry with an Outcome, which expectOutcome
 * then checks; further cases are read from JSON test data. The last test loads the engine and a
 * plugin through the library handler and compares the nodes that both sides make from the same
 * entries.
 */
#include "KinetraStepHarness.h"
#include "plugins/TestGraphSource.h"

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/impl/NodeFactoryUtils.h>
#include <Kinetra/nodes/AndNodeFactory.h>
#include <Kinetra/nodes/BoolNodeFactory.h>
#include <Kinetra/nodes/DemultiplexerNodeFactory.h>
#include <Kinetra/nodes/EqualsNodeFactory.h>
#include <Kinetra/nodes/IndexNodeFactory.h>
#include <Kinetra/nodes/IntNodeFactory.h>
#include <Kinetra/nodes/MultiplexerNodeFactory.h>
#include <Kinetra/nodes/OrNodeFactory.h>
#include <Kinetra/nodes/TreeNodeFactory.h>

#include <Core/LibraryHandler.h>
#include <Core/impl/ObjectRegistry.h>

#include <set>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// What making a node from an entry must end in: the node's type text, or an error of a kind and message.
struct Outcome
{
    // Selects the check in expectOutcome. The two kinds for foreign errors are apart because the
    // JSON library's message is compared, while that of std::out_of_range is not.
    enum Kind
    {
        Node,
        Kinetra,
        OutOfRange,
        JsonType,
    } kind;
    // The type text for Node, the full error message for Kinetra and JsonType, and unused for
    // OutOfRange.
    std::string text;
};

// Makes a node from the entry and checks that it ends as expected. An exception of another type
// than the expected one leaves this helper and ends the test, so later rows of a table are not
// run.
void expectOutcome(const Json& entry, const Outcome& expected)
{
    // Rows share the same check lines, so the entry's text is what tells a reader which row
    // failed.
    const std::string label = entry.dump();
    switch (expected.kind)
    {
    case Outcome::Node:
        // Compares the type the node reports, which can be shorter than the one in the entry:
        // "bool:anything" must report "bool".
        EXPECT_EQ(nodeFromJson(entry)->type(), expected.text) << label;
        break;
    case Outcome::Kinetra:
        try
        {
            nodeFromJson(entry);
            // Reached only when nothing was thrown. The try block is used instead of EXPECT_THROW
            // because the message has to be compared too.
            ADD_FAILURE() << label;
        }
        catch (const KinetraException& error)
        {
            EXPECT_EQ(error.what(), expected.text) << label;
        }
        break;
    case Outcome::OutOfRange:
        // The text of this exception comes from the standard library and may differ between
        // implementations, so the type alone is checked.
        EXPECT_THROW(nodeFromJson(entry), std::out_of_range) << label;
        break;
    case Outcome::JsonType:
        try
        {
            nodeFromJson(entry);
            ADD_FAILURE() << label;
        }
        catch (const Json::type_error& error)
        {
            EXPECT_EQ(error.what(), expected.text) << label;
        }
        break;
    }
}

Outcome node(std::string type) { return {Outcome::Node, std::move(type)}; }
Outcome fails(std::string message) { return {Outcome::Kinetra, std::move(message)}; }
// Takes either a whole message or just its end. rfind with position 0 tests for a prefix: a text
// starting with "[json." is used as it is, while "type must be number, but is null" gets the
// prefix of error 302 put before it.
Outcome jsonTypeError(const std::string& message)
{
    return {Outcome::JsonType, message.rfind("[json.", 0) == 0 ? message : "[json.exception.type_error.302] " + message};
}
// A constant rather than a helper function, since this outcome carries no text.
const Outcome outOfRange{Outcome::OutOfRange, {}};

} // namespace

TEST(LogicNodeFactoryTests, TypeTextsSelectTheKindAndValueType)
{
    // The rows also fix the order of checks. "mux" without a count reports the missing count,
    // while "mux" with a count ends in out_of_range for the missing value type, so the count is
    // read first. Kinds differ in strictness: bool, and, or and int ignore a suffix, equals, mux
    // and demux look up the text after the first colon, and tree and index accept the whole type
    // text or nothing. That is why "mux:vec2:x" complains about 'vec2:x' but "tree:int:int" about
    // the full text.
    const std::pair<Json, Outcome> cases[] = {
        // Kinds without a suffix ignore what follows the colon.
        {{{"type", "bool"}}, node("bool")},
        {{{"type", "bool:anything"}}, node("bool")},
        {{{"type", "and:x"}}, node("and")},
        {{{"type", "or:"}}, node("or")},
        {{{"type", "int:xyz"}}, node("int")},
        {{{"type", "equals:int"}}, node("equals:int")},
        {{{"type", "equals:Int"}}, fails("Value type 'Int' is not supported for equals node.")},
        {{{"type", "equals:double"}}, fails("Value type 'double' is not supported for equals node.")},
        {{{"type", "equals:"}}, fails("Value type '' is not supported for equals node.")},
        {{{"type", "equals"}}, outOfRange},
        {{{"type", "tree:int"}}, node("tree:int")},
        {{{"type", "index:tree:int"}}, node("index:tree:int")},
        {{{"type", "tree"}}, fails("Node type 'tree' is not valid for type 'tree'.")},
        {{{"type", "tree:int:int"}}, fails("Node type 'tree:int:int' is not valid for type 'tree'.")},
        {{{"type", "tree:Int"}}, fails("Node type 'tree:Int' is not valid for type 'tree'.")},
        {{{"type", "tree:int:"}}, fails("Node type 'tree:int:' is not valid for type 'tree'.")},
        {{{"type", "index:tree:long"}}, fails("Node type 'index:tree:long' is not valid for type 'index'.")},
        {{{"type", "index:tree"}}, fails("Node type 'index:tree' is not valid for type 'index'.")},
        {{{"type", "index:vec2:int"}}, fails("Node type 'index:vec2:int' is not valid for type 'index'.")},
        {{{"type", "index"}}, fails("Node type 'index' is not valid for type 'index'.")},
        {{{"type", "mux:bool"}, {"valueInputSlotCount", 1}}, node("mux:bool")},
        {{{"type", "mux:hyperlink"}, {"valueInputSlotCount", 1}}, node("mux:hyperlink")},
        {{{"type", "mux:int"}, {"valueInputSlotCount", 1}}, node("mux:int")},
        {{{"type", "mux:mat44"}, {"valueInputSlotCount", 1}}, node("mux:mat44")},
        {{{"type", "mux:rectangle"}, {"valueInputSlotCount", 1}}, node("mux:rectangle")},
        {{{"type", "mux:treeManipulation:int"}, {"valueInputSlotCount", 1}}, node("mux:treeManipulation:int")},
        {{{"type", "mux:vec2"}, {"valueInputSlotCount", 1}}, node("mux:vec2")},
        {{{"type", "mux:Bool"}, {"valueInputSlotCount", 1}}, fails("Value type 'Bool' is not supported for mux node.")},
        {{{"type", "mux:vec2:x"}, {"valueInputSlotCount", 1}},
         fails("Value type 'vec2:x' is not supported for mux node.")},
        {{{"type", "mux:"}, {"valueInputSlotCount", 1}}, fails("Value type '' is not supported for mux node.")},
        {{{"type", "mux"}, {"valueInputSlotCount", 1}}, outOfRange},
        {{{"type", "mux"}}, fails("Missing node property 'valueInputSlotCount'.")},
        {{{"type", "mux:int"}}, fails("Missing node property 'valueInputSlotCount'.")},
        {{{"type", "demux:bool"}, {"resultOutputSlotCount", 1}}, node("demux:bool")},
        {{{"type", "demux:int"}, {"resultOutputSlotCount", 1}}, node("demux:int")},
        {{{"type", "demux:Int"}, {"resultOutputSlotCount", 1}}, fails("Value type 'Int' is not supported for demux node.")},
        {{{"type", "demux:double"}, {"resultOutputSlotCount", 1}},
         fails("Value type 'double' is not supported for demux node.")},
        {{{"type", "demux:int:x"}, {"resultOutputSlotCount", 1}},
         fails("Value type 'int:x' is not supported for demux node.")},
        {{{"type", "demux:"}, {"resultOutputSlotCount", 1}}, fails("Value type '' is not supported for demux node.")},
        {{{"type", "demux"}, {"resultOutputSlotCount", 1}}, outOfRange},
        {{{"type", "demux"}}, fails("Missing node property 'resultOutputSlotCount'.")},
        // Counts: checked reading, then the limit.
        {{{"type", "mux:int"}, {"valueInputSlotCount", 2.9}}, node("mux:int")},
        {{{"type", "mux:int"}, {"valueInputSlotCount", true}}, node("mux:int")},
        {{{"type", "mux:int"}, {"valueInputSlotCount", "2"}}, jsonTypeError("type must be number, but is string")},
        {{{"type", "demux:int"}, {"resultOutputSlotCount", nullptr}}, jsonTypeError("type must be number, but is null")},
        {{{"type", "mux:int"}, {"valueInputSlotCount", 4096}}, node("mux:int")},
        {{{"type", "mux:int"}, {"valueInputSlotCount", 4097}}, fails("Invalid node property 'valueInputSlotCount'.")},
        {{{"type", "demux:int"}, {"resultOutputSlotCount", -1}}, fails("Invalid node property 'resultOutputSlotCount'.")},
        // Unknown entries: every member must be the name, a default of an input or a property.
        {{{"type", "and"}, {"value", true}}, fails("Property 'value' not found in anonymous node")},
        {{{"type", "tree:int"}, {"values", nullptr}}, fails("Property 'values' not found in anonymous node")},
        {{{"type", "mux:int"}, {"valueInputSlotCount", 2}, {"I:value_2", 1}},
         fails("Input slot 'value_2' not found in anonymous node")},
        {{{"type", "demux:int"}, {"resultOutputSlotCount", 2}, {"I:result_0", 1}},
         fails("Input slot 'result_0' not found in anonymous node")},
        {{{"type", "equals:int"}, {"name", "cmp"}, {"min", 0}}, fails("Property 'min' not found in node 'cmp'")},
    };
    // The count rows show the limits: 2.9 and true are read as numbers, "2" and null are refused
    // by type, 4096 is the largest count accepted and 4097 is already an error. Slot defaults
    // depend on that count: with 2 inputs, value_1 exists and value_2 does not.
    for (const auto& [entry, outcome] : cases)
        expectOutcome(entry, outcome);
}

TEST(LogicNodeFactoryTests, EachFactoryRefusesAnotherKindWithAWarning)
{
    // Called as createNode calls it, with the part of the type before the colon.
    const Json entry = {{"type", "other:int"}, {"valueInputSlotCount", 1}, {"resultOutputSlotCount", 1}};
    // The entry carries both slot counts, so the mux and demux factories cannot fail for a missing
    // count instead of the wrong kind. The lambda is generic because each factory is a class of
    // its own.
    const auto refuses = [&](const auto& factory, const std::string& kind) {
        expectThrowWithWarning([&] { factory.internalCreateNode("other", std::nullopt, entry); },
                               "Node type 'other' is not of expected type '" + kind + "'.", "internalCreateNode");
    };
    refuses(BoolNodeFactory(), "bool");
    refuses(AndNodeFactory(), "and");
    refuses(OrNodeFactory(), "or");
    refuses(IntNodeFactory(), "int");
    refuses(EqualsNodeFactory(), "equals");
    refuses(TreeNodeFactory(), "tree");
    refuses(IndexNodeFactory(), "index");
    refuses(MultiplexerNodeFactory(), "mux");
    refuses(DemultiplexerNodeFactory(), "demux");
    // 1e300 is a valid JSON number and passes the type check, so the range check has to stop it.
    // Converting it to int directly would be undefined behaviour in C++.
    expectThrowWithWarning([] { nodeFromJson({{"type", "mux:int"}, {"valueInputSlotCount", 1e300}}); },
                           "Invalid node property 'valueInputSlotCount'.", "internalCreateNode");
    expectThrowWithWarning([] { nodeFromJson({{"type", "demux:int"}}); },
                           "Missing node property 'resultOutputSlotCount'.", "internalCreateNode");
}

TEST(LogicNodeFactoryTests, KeepOrDropTheEntrysIdAsEachKindDoes)
{
    // The flag says whether the kind keeps an id. The four kinds without a value type in their
    // text keep it, the five others drop it without an error.
    const std::pair<Json, bool> cases[] = {
        {{{"type", "bool"}}, true},
        {{{"type", "and"}}, true},
        {{{"type", "or"}}, true},
        {{{"type", "int"}}, true},
        {{{"type", "equals:int"}}, false},
        {{{"type", "tree:int"}}, false},
        {{{"type", "index:tree:int"}}, false},
        {{{"type", "mux:int"}, {"valueInputSlotCount", 1}}, false},
        {{{"type", "demux:bool"}, {"resultOutputSlotCount", 1}}, false},
    };
    for (const auto& [entry, keeps] : cases)
    {
        // The table entry is const, so the id is added to a copy.
        Json withId = entry;
        withId["id"] = "n1";
        const auto made = nodeFromJson(withId);
        EXPECT_EQ(made->id().has_value(), keeps) << withId.dump();
        // The guard matters: reading through an empty optional is undefined, and the expectation
        // above does not stop the test when it fails.
        if (keeps) {
            EXPECT_EQ(made->id()->toUtf8StdString(), "n1");
        }
        // The written entry has to agree with the node, so a dropped id must not come back on
        // writing.
        EXPECT_EQ(nodeToJson(*made).contains("id"), keeps) << withId.dump();
    }
}

// Each entry is read, stepped, written exactly as the file says (key order and number forms), and
// what was written reads back into an equal node.
TEST(LogicNodeFactoryTests, EntriesWriteBackExactlyAndReadBackEqual)
{
    // Each case holds the entry to read, the entry expected after writing and, if needed, a number
    // of steps.
    const Json cases = readTestDataJson("logicNodeEntries.json");
    ASSERT_TRUE(cases.is_array());
    std::set<std::string> kinds;
    for (const Json& testCase : cases)
    {
        const auto made = nodeFromJson(testCase.at("read"));
        // A case without "steps" is written straight after reading. Steps matter for nodes that
        // store a value, since stepping can change what is written.
        for (int step = 0; step < testCase.value("steps", 0); ++step)
            made->process();
        const Json written = nodeToJson(*made);
        // Texts are compared on purpose: as Json values 2 and 2.0 are equal, but their dumps
        // differ.
        EXPECT_EQ(written.dump(), testCase.at("written").dump()) << testCase.at("read").dump();
        const auto again = nodeFromJson(written);
        // Asked in both directions, because each node answers from its own side and a one-sided
        // comparison could hide a difference.
        EXPECT_TRUE(again->equals(*made)) << written.dump();
        EXPECT_TRUE(made->equals(*again)) << written.dump();
        // Gathers the kind alone, so "equals:int" is counted as "equals".
        kinds.insert(nodeTypeId(made->type()));
    }
    // Guards the data file: if the last case of a kind is removed from it, this set no longer
    // matches and the test fails.
    EXPECT_EQ(kinds, (std::set<std::string>{"and", "bool", "demux", "equals", "index", "int", "mux", "or", "tree"}));
}

TEST(LogicNodeFactoryTests, EqualityTellsKindsValueTypesAndCountsApart)
{
    const auto make = [](const char* text) { return nodeFromJson(Json::parse(text)); };
    // The two sides of a pair differ in one respect, even where they would act alike. A min of 0
    // is not the same as no min, the element 6 written plainly differs from {"v":6}, and [true]
    // differs from [true,true] although both give true.
    const std::pair<const char*, const char*> different[] = {
        {R"({"type":"and"})", R"({"type":"or"})"},
        {R"({"type":"mux:int","valueInputSlotCount":2})", R"({"type":"mux:bool","valueInputSlotCount":2})"},
        {R"({"type":"mux:int","valueInputSlotCount":2})", R"({"type":"mux:int","valueInputSlotCount":3})"},
        {R"({"type":"demux:int","resultOutputSlotCount":2})", R"({"type":"demux:bool","resultOutputSlotCount":2})"},
        {R"({"type":"demux:int","resultOutputSlotCount":1})", R"({"type":"demux:int","resultOutputSlotCount":2})"},
        {R"({"type":"int","min":0})", R"({"type":"int"})"},
        {R"({"type":"tree:int","value":[6]})", R"({"type":"tree:int","value":[{"v":6}]})"},
        {R"({"type":"and","I:input":[true]})", R"({"type":"and","I:input":[true,true]})"},
    };
    for (const auto& [left, right] : different)
    {
        // A difference has to be seen from either side, so equals is called both ways.
        EXPECT_FALSE(make(left)->equals(*make(right))) << left << " " << right;
        EXPECT_FALSE(make(right)->equals(*make(left))) << left << " " << right;
    }
}

// Entries from outside: each ends in the error the file names, and nothing is left half made.
TEST(LogicNodeFactoryTests, HostileEntriesFailClearly)
{
    const Json cases = readTestDataJson("hostileLogicNodes.json");
    ASSERT_TRUE(cases.is_array());
    for (const Json& testCase : cases)
    {
        const std::string kind = testCase.at("kind").get<std::string>();
        // The message may be left out, as kind "kinetraAny" checks just the exception type.
        const std::string message = testCase.value("message", "");
        // The kind chooses how strictly the error is compared: "kinetra" and "json" need the exact
        // message, "kinetraAny" does not. A kind spelled wrongly in the data is reported as a
        // failure, so it cannot silently skip its case.
        if (kind == "kinetra")
            expectOutcome(testCase.at("entry"), fails(message));
        else if (kind == "json")
            expectOutcome(testCase.at("entry"), jsonTypeError(message));
        else if (kind == "kinetraAny")
            EXPECT_THROW(nodeFromJson(testCase.at("entry")), KinetraException) << testCase.at("entry").dump();
        else
            ADD_FAILURE() << "unknown kind " << kind;
    }
}

TEST(LogicNodeFactoryTests, DeepAndLongDefaultsAreRefusedOrReadWithoutHarm)
{
    // Nested 100,000 deep: branches as a stored tree, arrays as a stored tree and as manipulations.
    const int depth = 100000;
    // With a depth of 2 the text would be [{"v":1,"c":[{"v":1,"c":[1]}]}]. Each level opens an
    // object and an array, so the JSON itself nests twice as deep as the tree.
    std::string branches = "[";
    for (int level = 0; level < depth; ++level)
        branches += R"({"v":1,"c":[)";
    branches += "1";
    for (int level = 0; level < depth; ++level)
        branches += "]}";
    branches += "]";
    // With a depth of 2 this would be [[1]].
    const std::string arrays = std::string(depth, '[') + "1" + std::string(depth, ']');
    const std::pair<const char*, const std::string*> deepEntries[] = {
        {"value", &branches}, {"value", &arrays}, {"I:manipulations", &arrays}, {"I:manipulations", &branches}};
    for (const auto& [key, text] : deepEntries)
    {
        Json entry = {{"type", "tree:int"}};
        // Parsed outside the expectation below, so an exception there must come from making the
        // node and not from the parser.
        entry[key] = Json::parse(*text);
        // Accepts any exception type, because the texts do not all have the shape their member
        // expects and may be refused for different reasons.
        EXPECT_ANY_THROW(nodeFromJson(entry)) << key;
    }
    {
        Json entry = {{"type", "tree:int"}};
        entry["value"] = Json::parse(branches);
        // These branches have the form a tree accepts at small depth, so here the refusal must be
        // Kinetra's own error.
        EXPECT_THROW(nodeFromJson(entry), KinetraException);
    }

    // A million defaults read, and the node still steps.
    Json entry = {{"type", "or"}};
    // A reference into the entry, so the loop fills the array in place without a copy or a lookup
    // by key.
    Json& defaults = entry["I:input"] = Json::array();
    for (int index = 0; index < 1000000; ++index)
        defaults.push_back(false);
    // The one true value stands last, so the result can be true only if the defaults are read
    // right to the end.
    defaults.back() = true;
    const auto made = nodeFromJson(entry);
    made->process();
    EXPECT_EQ(made->outputSlot<bool>({"result"})->value(), true);
}

// The library handler loads the engine and a second library; both make every example through one
// registry.
TEST(LogicNodeFactoryTests, LoadedByTheLibraryHandlerTheGenericFactoryMakesEveryExample)
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(KINETRA_TEST_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    // The Kinetra request names an id for which the library registers nothing; it serves to get
    // the library loaded. The plugin request supplies the TestGraphSource fetched below.
    configuration.requests = {{"Kinetra", "UNSERVED_ID"}, {"KinetraTestPlugin", TestGraphSource::ID}};
    LibraryHandler handler(std::move(configuration));
    handler.loadConfiguration({"Kinetra", "KinetraTestPlugin"});
    // filter keeps names that contain the text. "libKinetraTestPlugin.so" does not contain
    // "libKinetra.so", so the plugin is not counted, and a second copy of the engine would make
    // this 2.
    ASSERT_EQ(handler.loadedLibraries().filter(QStringLiteral("libKinetra.so")).size(), 1);
    const auto plugin = handler.getObjectRegistry()->getObject<TestGraphSource>(TestGraphSource::ID);
    ASSERT_NE(plugin, nullptr);

    // One registration each, in the registry the loaded library filled.
    std::map<std::string, int> registrations;
    // Counts how often each type id is registered. A library that registers its factories twice
    // would show up as 2.
    for (const auto& entry : NodeFactoryRegistry::instance().entries())
        for (const std::string& typeId : entry.typeIds)
            ++registrations[typeId];
    // operator[] yields 0 for an id that was never registered, so a missing factory fails here as
    // well. Finding "pluginNode" shows that the plugin registers into the same instance this test
    // reads.
    for (const char* typeId : {"bool", "and", "or", "int", "equals", "tree", "index", "mux", "demux", "pluginNode"})
        EXPECT_EQ(registrations[typeId], 1) << typeId;

    GenericNodeFactory factory;
    // Null for both arguments is enough to make the nodes below.
    factory.init(nullptr, nullptr);
    for (const char* text : {
             R"({"type": "bool", "value": true})",
             R"({"type": "and", "I:input": [true]})",
             R"({"type": "or"})",
             R"({"type": "int", "min": 0, "max": 3, "loop": true})",
             R"({"type": "equals:int", "I:right": 2})",
             R"({"type": "tree:int", "value": [0, {"v": 1, "c": [2, 3]}, 4]})",
             R"({"type": "index:tree:int", "I:value": 3})",
             R"({"type": "tree:int", "I:manipulations": [{"manipulationType": -1, "element": 4}]})",
             R"({"type": "mux:int", "valueInputSlotCount": 2, "I:value_1": 3})",
             R"({"type": "mux:hyperlink", "valueInputSlotCount": 2,
                 "I:value_1": {"url": "https://example.org", "contentType": "website", "securityLevel": 1}})",
             R"({"type": "demux:bool", "resultOutputSlotCount": 2})",
         })
    {
        const Json entry = Json::parse(text);
        const auto made = factory.createNode(entry);
        ASSERT_NE(made, nullptr) << text;
        EXPECT_TRUE(made->isAtomic());
        EXPECT_FALSE(made->isSystemNode());
        // The same entry is made a second time from inside the plugin, so the comparison below
        // crosses the library boundary.
        const auto madeThere = plugin->createNode(entry);
        ASSERT_NE(madeThere, nullptr) << text;
        // Compared before stepping, while both nodes still hold just what the entry gave them.
        EXPECT_TRUE(made->equals(*madeThere)) << text;
        // Nothing is connected, so the nodes run on their defaults; the check is that neither call
        // throws.
        made->process();
        madeThere->process();
    }
    // The type comes from the plugin, yet the factory created in this test can make it, as both
    // use one registry.
    EXPECT_EQ(factory.createNode({{"type", "pluginNode"}})->type(), "pluginNode");
}
