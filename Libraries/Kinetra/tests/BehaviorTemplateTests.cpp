/*
 * Checks the path a behaviour template takes from file to graph: a text is read from the template
 * folder, its `$(n)` tokens are replaced by values, the result is parsed as JSON, and entries
 * marked with `$(instances)` are replicated in "nodes" and "connections". The expansion tests feed
 * small graphs straight to those steps, while the later tests send the real templates through all
 * of them and compare shapes first, single values second. The template folder is shared by the
 * whole process, so tests that set it use a fixture which saves it, clears it and puts it back.
 */
#include "KinetraTestSupport.h"

#include <Kinetra/behaviors/AbstractBehavior.h>

#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/PathFactory.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// The base's expansion, without any behaviour of its own.
class ExpandingBehavior : public AbstractBehavior
{
public:
    std::shared_ptr<IBehavior> clone() const override { return std::make_shared<ExpandingBehavior>(); }
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>&) const override {}
};

// Takes Qt resource paths such as ":/behaviors" as well as folders on disk, so the tests can
// switch between shipped templates and files they write themselves.
std::shared_ptr<FileSystem::IPath> pathOf(const QString& text)
{
    return FileSystem::PathFactory(nullptr).createPath(text, 0, {});
}

// Each test starts without a template folder and leaves the process's folder as it found it.
class BehaviorFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        try {
            LogCapture quiet;
            // The getter throws when no folder is set, which is a normal state here. `m_previous`
            // then stays null, and TearDown returns the process to having no folder.
            m_previous = AbstractBehavior::behaviorTemplateFileFolder();
        } catch (const KinetraException&) {
        }
        // Must follow the read above; clearing first would lose the folder that TearDown has to
        // restore.
        AbstractBehavior::setBehaviorTemplateFileFolder(nullptr);
    }
    void TearDown() override { AbstractBehavior::setBehaviorTemplateFileFolder(m_previous); }

private:
    // Null when no folder was set before the test. Otherwise it keeps the earlier path alive while
    // the process-wide setting points elsewhere.
    std::shared_ptr<const FileSystem::IPath> m_previous;
};

// One replication of "nodes" then "connections" of a graph written as text.
std::string replicated(const std::string& text)
{
    // The text may be any JSON value, so cases can also pass an array or a bare string as the
    // root. Both replication steps run on each graph, so a case with only one of the two arrays
    // also checks that the other step leaves it alone.
    Json graph = Json::parse(text);
    const ExpandingBehavior behavior;
    behavior.createInstancesOfNodes(graph);
    behavior.createInstancesOfConnections(graph);
    // Comparing the dumped text also checks key order and value types: 0 and "0" are different
    // results.
    return graph.dump();
}

// `count` is pasted in as raw JSON, so callers can pass `true`, `2.9` or a quoted string as well
// as integers. The raw literals need the `j` delimiter because the marker's own `)"` would end a
// plain `R"(` literal too early.
std::string withCount(const std::string& count)
{
    return R"j({"nodes":[{"$(instances)":)j" + count + R"j(,"type":"int","name":"n_$(instance)"}]})j";
}

// A template read from the resource folder, filled in and replicated as a behaviour does.
Json expandedTemplate(const QString& fileName, const std::vector<std::string>& values)
{
    std::string text = AbstractBehavior::readBehaviorTemplate(fileName);
    const ExpandingBehavior behavior;
    // Values go in before parsing because a token may stand where a bare number belongs:
    // `"durationMs": $(2)` is JSON only once it reads `"durationMs": 1500`. A value that lands
    // inside a quoted string must therefore already be escaped for JSON.
    behavior.applyValuesForVariables(text, values);
    // The last argument keeps comments forbidden, so a template holding one ends in a parse error
    // instead of being read without it.
    Json graph = Json::parse(text, nullptr, true, false);
    behavior.createInstancesOfNodes(graph);
    behavior.createInstancesOfConnections(graph);
    return graph;
}

// A node entry as its type and its other keys in order: "type|key,key".
std::string nodeShape(const Json& node)
{
    std::string shape = node.at("type").get<std::string>() + "|";
    bool first = true;
    // Json keeps keys in the order they were written, so moving a key within a template changes
    // the shape. Values are left out: an audioPlayer node gives
    // "audioPlayer|audioContentIndex,durationMs,loop" whatever its numbers are.
    for (const auto& [key, value] : node.items()) {
        if (key == "type")
            continue;
        shape += (first ? "" : ",") + key;
        first = false;
    }
    return shape;
}

// A connection entry as "source>target", with "!" for one ignored while ordering the nodes.
std::string connectionShape(const Json& connection)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : connection.items())
        keys.push_back(key);
    // The keys must be exactly these three, in this order, which also catches a marker left behind
    // by replication. A mismatch does not stop the function; if a key is missing, `at` below
    // throws and the test fails there.
    EXPECT_EQ(keys, (std::vector<std::string>{"source", "target", "ignoreDuringNodeSequenceCalculation"}));
    return connection.at("source").get<std::string>() + ">" + connection.at("target").get<std::string>() +
           (connection.at("ignoreDuringNodeSequenceCalculation").get<bool>() ? "!" : "");
}

} // namespace

// Values are applied in index order over the whole text, so a value may bring in tokens for later
// indices. In the first case index 0 gives "A$(1)/$(1)", then index 1 turns both tokens into
// "AB/B". Tokens match exactly: the closing parenthesis keeps `$(1)` from touching `$(10)`, and
// `$(01)` or a token without a value stays as it is.
TEST(BehaviorExpansionTests, ValuesReplaceTheirTokensIndexByIndex)
{
    const ExpandingBehavior behavior;
    const std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> cases = {
        {"$(0)/$(1)", {"A$(1)", "B"}, "AB/B"},
        {"$(0)$(1)$(2)", {"x", "y"}, "xy$(2)"},
        {"$(1)|$(10)", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}, "b|k"},
        // A value holding its own or an earlier token keeps it.
        {"$(0) $(1)", {"$(0)", "$(0)$(1)"}, "$(0) $(0)$(1)"},
        {"$(0)$(0)$(0)", {"-"}, "---"},
        {"$(0)", {}, "$(0)"},
        {"$(01) $(+1) $( 1) $(1", {"a", "b"}, "$(01) $(+1) $( 1) $(1"},
        {"", {"a"}, ""},
        {"\"durationMs\": $(2)", {"", "", "1500"}, "\"durationMs\": 1500"},
    };
    for (const auto& [text, values, expected] : cases) {
        // The call changes its argument in place, so it works on a copy and the untouched text can
        // label a failure.
        std::string changed = text;
        behavior.applyValuesForVariables(changed, values);
        EXPECT_EQ(changed, expected) << text;
    }
}

// The marker disappears from each copy, and the copies stand where the marked entry stood. This
// moves later entries: in the "N:" case node "y" goes from index 1 to 3, while "N:1:out" stays and
// now points at the second copy of "x". A template that refers by index must count positions after
// replication.
TEST(BehaviorExpansionTests, MarkedEntriesAreReplicatedInPlace)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {withCount("0"), R"({"nodes":[]})"},
        {withCount("1"), R"({"nodes":[{"type":"int","name":"n_0"}]})"},
        {withCount("true"), R"({"nodes":[{"type":"int","name":"n_0"}]})"},
        {withCount("false"), R"({"nodes":[]})"},
        {withCount("2.9"), R"({"nodes":[{"type":"int","name":"n_0"},{"type":"int","name":"n_1"}]})"},
        // A fraction is cut toward zero, on either side of it.
        {withCount("0.5"), R"({"nodes":[]})"},
        {withCount("-0.5"), R"({"nodes":[]})"},
        {R"j({"nodes":[{"$(instances)":2,"type":"equals:int","name":"V_$(instance)","I:right":"$(instanceAsNumber)"}]})j",
         R"({"nodes":[{"type":"equals:int","name":"V_0","I:right":0},{"type":"equals:int","name":"V_1","I:right":1}]})"},
        // Only a whole string becomes a number; keys take the index too.
        {R"j({"nodes":[{"$(instances)":1,"a":"x$(instanceAsNumber)","I:value_$(instance)":["$(instanceAsNumber)"]}]})j",
         R"j({"nodes":[{"a":"x$(instanceAsNumber)","I:value_0":[0]}]})j"},
        // Unmarked entries and those that are no objects keep their places around the copies.
        {R"j({"nodes":[{"type":"a"},{"$(instances)":2,"id":"1:$(instance)"},5,[1],{"type":"b"}]})j",
         R"({"nodes":[{"type":"a"},{"id":"1:0"},{"id":"1:1"},5,[1],{"type":"b"}]})"},
        // "N:" indices are not renumbered when nodes are replicated.
        {R"j({"nodes":[{"$(instances)":3,"type":"x"},{"type":"y"}],"connections":[{"source":"N:1:out","target":"N:0:in"}]})j",
         R"({"nodes":[{"type":"x"},{"type":"x"},{"type":"x"},{"type":"y"}],"connections":[{"source":"N:1:out","target":"N:0:in"}]})"},
        {R"j({"connections":[{"$(instances)":2,"source":"Name:a:out","target":"Name:b_$(instance):in"}]})j",
         R"({"connections":[{"source":"Name:a:out","target":"Name:b_0:in"},{"source":"Name:a:out","target":"Name:b_1:in"}]})"},
        // What iterating another value gives: an object's values, a scalar once, nothing for null.
        {R"j({"nodes":{"k":{"$(instances)":2,"n":"$(instance)"},"l":1}})j", R"({"nodes":[{"n":"0"},{"n":"1"},1]})"},
        {R"({"nodes":5})", R"({"nodes":[5]})"},
        {R"({"nodes":null})", R"({"nodes":[]})"},
        // Nothing to replicate.
        {R"({"nodes":[{"type":"a"}]})", R"({"nodes":[{"type":"a"}]})"},
        {R"({})", R"({})"},
        {R"j([{"$(instances)":2}])j", R"j([{"$(instances)":2}])j"},
        {R"("nodes")", R"("nodes")"},
    };
    for (const auto& [graph, expected] : cases)
        EXPECT_EQ(replicated(graph), expected) << graph;
}

TEST(BehaviorExpansionTests, UnusableCountsFailAndLeaveTheGraphAsItWas)
{
    const std::string refused = "Invalid count for '$(instances)': ";
    // The fraction is cut before the range applies, so -0.5 counts as 0 and is accepted above,
    // while -1.5 becomes -1 and is refused. The large numbers guard the conversion itself: 1e300
    // fits no integer type, and 18446744073709551615 read as a signed 64-bit number would be -1.
    // The message shows the count as JSON writes it, hence 1000000000000.0 for 1e12.
    const std::vector<std::pair<std::string, std::string>> capped = {
        {"-1", refused + "-1 (allowed: 0 to 10000)"},
        {"-1.5", refused + "-1.5 (allowed: 0 to 10000)"},
        {"10001", refused + "10001 (allowed: 0 to 10000)"},
        {"1e12", refused + "1000000000000.0 (allowed: 0 to 10000)"},
        {"1e300", refused + "1e+300 (allowed: 0 to 10000)"},
        {"18446744073709551615", refused + "18446744073709551615 (allowed: 0 to 10000)"},
        {"-9223372036854775808", refused + "-9223372036854775808 (allowed: 0 to 10000)"},
    };
    const ExpandingBehavior behavior;
    for (const auto& [count, message] : capped) {
        // The marked entry stands after an unmarked one, which must not be lost either.
        const Json original =
            Json::parse(R"j({"nodes":[{"type":"a"},{"$(instances)":)j" + count + R"j(,"type":"int"}]})j");
        // Replication edits the graph in place, so the comparison after the failure needs a
        // separate copy. An entry already moved out or a half-filled array would show up as a
        // difference.
        Json graph = original;
        expectThrowWithWarning([&] { behavior.createInstancesOfNodes(graph); }, message);
        EXPECT_EQ(graph, original) << count;
    }

    // Counts that are neither numbers nor booleans fail with the JSON library's own type_error,
    // not with the message used for counts out of range. That is why this loop catches the
    // exception itself and compares its text.
    for (const auto& [count, message] : std::vector<std::pair<std::string, std::string>>{
             {"\"2\"", "type must be number, but is string"},
             {"null", "type must be number, but is null"},
             {"[2]", "type must be number, but is array"},
             {"{}", "type must be number, but is object"}}) {
        Json graph = Json::parse(withCount(count));
        const Json original = graph;
        try {
            behavior.createInstancesOfNodes(graph);
            // Records the failure without leaving the loop, so the remaining counts are still
            // tried.
            ADD_FAILURE() << count << ": nothing thrown";
        } catch (const Json::type_error& error) {
            EXPECT_EQ(std::string(error.what()), "[json.exception.type_error.302] " + message);
        }
        EXPECT_EQ(graph, original);
    }

    // Copies that are no JSON, and entries that cannot be written back, fail in the JSON library.
    Json badKey = Json::parse(R"j({"nodes":[{"type":"a"},{"$(instances)":1,"$(instanceAsNumber)":1}]})j");
    // As a key the whole token turns into a bare number, which gives `{0:1}`, and JSON allows only
    // strings as keys. The unmarked entry in front has to survive this failure as well.
    const Json badKeyOriginal = badKey;
    EXPECT_THROW(behavior.createInstancesOfNodes(badKey), Json::parse_error);
    EXPECT_EQ(badKey, badKeyOriginal);
    // The byte 0xff is not valid UTF-8, and the JSON library refuses to write such a string. The
    // graph is built by hand because parsing would already reject the byte.
    Json badText = Json{{"nodes", Json::array({Json{{"$(instances)", 1}, {"name", "a\xff"}}})}};
    EXPECT_THROW(behavior.createInstancesOfNodes(badText), Json::type_error);

    // The depth of 10000 lies far beyond the limit of 256. Any recursive walk over such an entry
    // would use stack for each level, so the entry has to be refused by its depth.
    Json deep = Json{{"nodes", Json::array({Json{{"$(instances)", 1}}})}};
    deep["nodes"][0]["value"] = nestedJson(10000);
    expectThrowWithWarning([&] { behavior.createInstancesOfNodes(deep); },
                           "Entry marked with '$(instances)' is nested more than 256 levels deep");
}

TEST(BehaviorExpansionTests, TheLargestAllowedCountIsExpanded)
{
    // The limit is inclusive: 10000 passes here and 10001 is refused above. Indices start at 0, so
    // the last copy is n_9999.
    Json graph = Json::parse(withCount("10000"));
    ExpandingBehavior().createInstancesOfNodes(graph);
    // Has to stop the test on failure, because `back()` on an empty array is undefined.
    ASSERT_EQ(graph["nodes"].size(), 10000u);
    EXPECT_EQ(graph["nodes"].back()["name"], "n_9999");
}

// Goes from no folder to a folder and back. The successful read in the middle shows that the same
// file is readable, so the failures around it come from the missing folder alone.
TEST_F(BehaviorFolderTest, TemplatesNeedAFolder)
{
    expectThrowWithWarning([] { AbstractBehavior::behaviorTemplateFileFolder(); },
                           "Trying to access not initialized behavior folder", "behaviorTemplateFileFolder");
    expectThrowWithWarning([] { AbstractBehavior::readBehaviorTemplate("GotoPage.jxvbg"); },
                           "Trying to access not initialized behavior folder");

    AbstractBehavior::setBehaviorTemplateFileFolder(pathOf(":/behaviors"));
    EXPECT_FALSE(AbstractBehavior::readBehaviorTemplate("GotoPage.jxvbg").empty());
    // An empty folder behaves as no folder.
    AbstractBehavior::setBehaviorTemplateFileFolder(nullptr);
    // The text was read successfully just before, so this also shows that an earlier result is not
    // handed out once the folder is gone.
    expectThrowWithWarning([] { AbstractBehavior::readBehaviorTemplate("GotoPage.jxvbg"); },
                           "Trying to access not initialized behavior folder");
    // A behaviour that does not override `behaviorId` reports an empty id.
    EXPECT_EQ(ExpandingBehavior().behaviorId(), "");
}

// A missing file, an empty file and a folder bearing a template's name must all end in the same
// error. The temporary folder is deleted when the body ends, shortly before TearDown replaces the
// path to it, so nothing may read a template in between.
TEST_F(BehaviorFolderTest, ATemplateThatGivesNoBytesFails)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile empty(folder.filePath("Empty.jxvbg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // Opening for writing has already created the file; closing it without a write leaves it at
    // zero bytes.
    empty.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("Folder.jxvbg"));
    QFile text(folder.filePath("Own.jxvbg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("{\"nodes\":[],\"connections\":[]}");
    // QFile buffers its writes, so the file must be closed before the text can be read back
    // through another path.
    text.close();

    AbstractBehavior::setBehaviorTemplateFileFolder(pathOf(folder.path()));
    EXPECT_EQ(AbstractBehavior::readBehaviorTemplate("Own.jxvbg"), "{\"nodes\":[],\"connections\":[]}");
    for (const char* name : {"Missing.jxvbg", "Empty.jxvbg", "Folder.jxvbg"})
        expectThrowWithWarning([&] { AbstractBehavior::readBehaviorTemplate(name); },
                               std::string("Unable to read behavior template '") + name + "'",
                               "readBehaviorTemplate");
    // A text that is no JSON reaches the caller as the JSON library's parse error.
    QFile broken(folder.filePath("Broken.jxvbg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The comment is the only thing wrong with this text; without it the object would parse.
    // Reading does not check the content, so the error appears only in the parse step of
    // `expandedTemplate`.
    broken.write("{\"nodes\": [] // no comments\n}");
    broken.close();
    EXPECT_THROW(expandedTemplate("Broken.jxvbg", {}), Json::parse_error);
}

// Works on the paths directly and never sets the process's folder, so it needs no fixture.
TEST(BehaviorResourceTests, TheResourceFolderIsReadThroughCorePaths)
{
    const auto folder = pathOf(":/behaviors");
    EXPECT_EQ(folder->toString(), ":/behaviors");
    EXPECT_TRUE(folder->exists());
    EXPECT_TRUE(folder->isFolder());
    std::vector<std::string> names;
    for (const auto& entry : folder->entries(false))
        names.push_back(entry->name().toStdString());
    // Sorting makes the check independent of the order in which the folder lists its entries. The
    // list is complete, so adding or removing a template means changing it here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "AudioPlayback_restart.jxvbg", "AudioPlayback_resume.jxvbg", "GotoPage.jxvbg",
                         "MoveItem.jxvbg", "MoveItem_stableZ.jxvbg", "OpenHyperlink.jxvbg",
                         "SwitchItemVariants.jxvbg", "SwitchItemVisibility_show.jxvbg",
                         "SwitchItemVisibility_toggle.jxvbg"}));
    const auto file = folder->child("GotoPage.jxvbg");
    EXPECT_EQ(file->toString(), ":/behaviors/GotoPage.jxvbg");
    // The next line dereferences the result, so a null must end the test here.
    ASSERT_NE(file->readAll(0, {}), nullptr);
    EXPECT_EQ(file->readAll(0, {})->left(1), "{");
    // What cannot be read gives no array at all, not an empty one.
    EXPECT_EQ(folder->child("Missing.jxvbg")->readAll(0, {}), nullptr);
    EXPECT_EQ(folder->readAll(0, {}), nullptr);
}

TEST_F(BehaviorFolderTest, EveryTemplateExpandsToItsGraph)
{
    AbstractBehavior::setBehaviorTemplateFileFolder(pathOf(":/behaviors"));
    // The order matters in the node lists: "N:3:isVisible" in the connections means the entry at
    // index 3, here the item. A node inserted in the middle would shift the references behind it.
    const std::vector<std::string> audioNodes = {"clickSensor|item", "demux:bool|resultOutputSlotCount",
                                                 "audioPlayer|audioContentIndex,durationMs,loop", "item|id"};
    // In these lists the two audio templates differ only in where `result_1` leads, "stop" for
    // restart and "pause" for resume. `result_0` leads to "play" in both, with `isPlaying` as the
    // control of the demux.
    const auto audioConnections = [](const std::string& clickWhilePlaying) {
        return std::vector<std::string>{"N:0:clicked>N:1:value", "N:2:isPlaying:int>N:1:control!",
                                        "N:1:result_0>N:2:play", "N:1:result_1>N:2:" + clickWhilePlaying,
                                        "N:3:isPageVisible:not>N:2:stop", "N:3:isVisible>N:0:active!"};
    };
    const std::vector<std::string> stableNodes = {"dragSensor|item",
                                                  "product:mat44:vec2|name",
                                                  "mat44|name",
                                                  "sum:vec2|name",
                                                  "vec2|name",
                                                  "mux:vec2|name,valueInputSlotCount",
                                                  "item|id",
                                                  "clamp:vec2:rectangle|name",
                                                  "product:mat44:rectangle|name",
                                                  "page|item",
                                                  "mux:vec2|name,valueInputSlotCount"};
    // The extra node goes last, at index 11, so the "N:" references shared with the stable list
    // keep their meaning.
    std::vector<std::string> moveAllNodes = stableNodes;
    moveAllNodes.push_back("mux:treeManipulation:int|name,valueInputSlotCount,I:value_1");
    // The "!" marks matter for ordering because the item is both read and written. Its relTrans
    // runs 6 > 5 > 4 > 3 > 7 > 10 and back to 6, a ring in which no order puts each source before
    // its target. Ignoring "N:6:relTrans>N:5:value_1!" opens it.
    const std::vector<std::string> stableConnections = {
        "N:0:dragged:trans>N:1:right",         "N:2:value>N:1:left",
        "N:6:absParentTrafo:inv:rot>N:2:rot!", "N:1:result>N:3:input",
        "N:4:value>N:3:input",                 "N:0:dragged:started:int>N:5:control",
        "N:6:relTrans>N:5:value_1!",           "N:5:result>N:4:value",
        "N:3:result>N:7:value",                "N:7:result>N:10:value_1",
        "N:10:result>N:6:relTrans",            "N:8:result>N:7:bounds",
        "N:9:absBounds>N:8:right",             "N:6:absParentTrafo:inv>N:8:left!",
        "N:6:isVisible>N:0:active!",           "N:0:dragged:hasValue:int>N:10:control"};
    std::vector<std::string> moveConnections = stableConnections;
    // Connections are compared in file order, so this one goes in second place, where
    // MoveItem.jxvbg has it, and not at the end.
    moveConnections.insert(moveConnections.begin() + 1, "N:0:dragged:started:int>N:11:control");
    moveConnections.push_back("N:11:result>N:9:zTreeManipulations");

    struct Expected
    {
        const char* file;
        // The string at index n replaces `$(n)`; the first one is the id of the behaviour's item.
        std::vector<std::string> values;
        std::vector<std::string> nodes;
        std::vector<std::string> connections;
    };
    // SwitchItemVariants is the replicated template here, with a count of 3. Its connections refer
    // by "Name:" and "Id:", which stay correct however many copies are made, while the other
    // templates use "N:" positions.
    const std::vector<Expected> templates = {
        {"AudioPlayback_restart.jxvbg", {"2:5", "1", "1500", "true"}, audioNodes, audioConnections("stop")},
        {"AudioPlayback_resume.jxvbg", {"2:5", "1", "1500", "false"}, audioNodes, audioConnections("pause")},
        {"GotoPage.jxvbg",
         {"2:5", "3"},
         {"item|id", "clickSensor|item", "mux:int|valueInputSlotCount,I:value_1", "camera|id"},
         {"N:0:isVisible>N:1:active!", "N:1:clicked:int>N:2:control", "N:2:result>N:3:activePageIdx!"}},
        {"MoveItem.jxvbg", {"2:5", "4"}, moveAllNodes, moveConnections},
        {"MoveItem_stableZ.jxvbg", {"2:5", "4"}, stableNodes, stableConnections},
        {"OpenHyperlink.jxvbg",
         {"2:5", "https://x.invalid/a\\\"b\\\\c", "website", "2"},
         {"item|id", "clickSensor|item", "mux:hyperlink|valueInputSlotCount,I:value_1", "browser|id"},
         {"N:0:isVisible>N:1:active!", "N:1:clicked:int>N:2:control", "N:2:result>N:3:link"}},
        {"SwitchItemVariants.jxvbg",
         {"2:5", "3", "2"},
         {"clickSensor|name,item", "int|name,min,max,loop", "equals:int|name,I:right", "equals:int|name,I:right",
          "equals:int|name,I:right", "item|id,name", "item|id,name", "item|id,name",
          "mux:rectangle|name,valueInputSlotCount", "mux:mat44|name,valueInputSlotCount",
          "product:mat44:rectangle|name", "item|id,name", "item|id,name", "mat44|name,I:rot"},
         {"Name:VariantSwitch:clicked>Name:CurrentVariant:inc",
          "Id:2:5:0:isVisible>Name:VariantSwitch:active!",
          "Name:CurrentVariant:value>Name:VariantVisibility_0:left",
          "Name:CurrentVariant:value>Name:VariantVisibility_1:left",
          "Name:CurrentVariant:value>Name:VariantVisibility_2:left",
          "Name:CurrentVariant:value>Name:CurrentVarRelBounds:control",
          "Name:CurrentVariant:value>Name:CurrentVarRelTrafo:control",
          "Name:VariantVisibility_0:result>Id:2:5:1:0:visibilityFlag",
          "Name:VariantVisibility_1:result>Id:2:5:1:1:visibilityFlag",
          "Name:VariantVisibility_2:result>Id:2:5:1:2:visibilityFlag",
          "Id:2:5:1:0:relBounds>Name:CurrentVarRelBounds:value_0",
          "Id:2:5:1:1:relBounds>Name:CurrentVarRelBounds:value_1",
          "Id:2:5:1:2:relBounds>Name:CurrentVarRelBounds:value_2",
          "Id:2:5:1:0:relTrafo>Name:CurrentVarRelTrafo:value_0",
          "Id:2:5:1:1:relTrafo>Name:CurrentVarRelTrafo:value_1",
          "Id:2:5:1:2:relTrafo>Name:CurrentVarRelTrafo:value_2",
          "Name:CurrentVarRelTrafo:result>Name:ItemRelBounds:left",
          "Name:CurrentVarRelBounds:result>Name:ItemRelBounds:right",
          "Name:ItemRelBounds:result>Id:2:5:relBounds",
          "Name:ItemRelBounds:result:c>Name:TrafoToBottomRight:trans",
          "Name:TrafoToBottomRight:value>Id:2:5:0:relTrafo"}},
        {"SwitchItemVisibility_show.jxvbg",
         {"2:5"},
         {"clickSensor|item", "item|id", "and|name"},
         {"N:0:clicked>N:1:visibilityFlag", "N:1:visibilityFlag:not>N:2:input", "N:1:isParentVisible>N:2:input",
          "N:2:result>N:0:active!"}},
        {"SwitchItemVisibility_toggle.jxvbg",
         {"2:5"},
         {"clickSensor|item", "mux:bool|name,valueInputSlotCount", "item|id"},
         {"N:0:clicked:int>N:1:control", "N:1:result>N:2:visibilityFlag", "N:2:visibilityFlag:not>N:1:value_1!",
          "N:2:isParentVisible>N:0:active!"}},
    };

    for (const auto& expected : templates) {
        // Adds the template's name to each failure inside the loop, since the shapes alone would
        // not tell which file differs.
        SCOPED_TRACE(expected.file);
        const Json graph = expandedTemplate(expected.file, expected.values);
        std::vector<std::string> keys;
        for (const auto& [key, value] : graph.items())
            keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"nodes", "connections"}));
        std::vector<std::string> nodes;
        for (const Json& node : graph.at("nodes"))
            nodes.push_back(nodeShape(node));
        EXPECT_EQ(nodes, expected.nodes);
        std::vector<std::string> connections;
        for (const Json& connection : graph.at("connections"))
            connections.push_back(connectionShape(connection));
        EXPECT_EQ(connections, expected.connections);
        // Every item reference names the behaviour's item or one inside it.
        for (const Json& node : graph.at("nodes")) {
            for (const char* key : {"id", "item"}) {
                // Camera and browser nodes have an id too, but it does not name an item, so they
                // are left out. For items the prefix is enough: "2:5:1:0" lies inside "2:5".
                if (node.contains(key) && node.at("type") != "camera" && node.at("type") != "browser") {
                    EXPECT_EQ(node.at(key).get<std::string>().substr(0, 3), "2:5") << node.dump();
                }
            }
        }
    }
}

// Completes the shape test, which ignores values. Comparing with a number or a whole dumped node
// also shows that a value arrived with the right type, for example 3 and not "3".
TEST_F(BehaviorFolderTest, TemplateValuesLandWhereTheyBelong)
{
    AbstractBehavior::setBehaviorTemplateFileFolder(pathOf(":/behaviors"));

    const Json gotoPage = expandedTemplate("GotoPage.jxvbg", {"2:5", "3"});
    EXPECT_EQ(gotoPage["nodes"][0]["id"], "2:5");
    EXPECT_EQ(gotoPage["nodes"][1]["item"], "2:5");
    EXPECT_EQ(gotoPage["nodes"][2]["I:value_1"], 3);
    EXPECT_EQ(gotoPage["nodes"][2]["valueInputSlotCount"], 2);
    EXPECT_EQ(gotoPage["nodes"][3]["id"], "camera");

    const Json audio = expandedTemplate("AudioPlayback_restart.jxvbg", {"2:5", "1", "1500", "true"});
    EXPECT_EQ(audio["nodes"][2].dump(), R"({"type":"audioPlayer","audioContentIndex":1,"durationMs":1500,"loop":true})");

    const Json move = expandedTemplate("MoveItem.jxvbg", {"0:1", "7"});
    // Index 11 is the node that the stable template lacks; the second value, 7, ends up as its
    // element.
    EXPECT_EQ(move["nodes"][11].dump(),
              R"({"type":"mux:treeManipulation:int","name":"MoveUC: switch 'move to top'","valueInputSlotCount":2,)"
              R"("I:value_1":{"manipulationType":2,"element":7}})");
    EXPECT_EQ(move["nodes"][10]["name"], "MoveUC:item relTrans gate");
    const Json stable = expandedTemplate("MoveItem_stableZ.jxvbg", {"0:1", "7"});
    EXPECT_EQ(stable["nodes"][10]["name"], "MoveStableUC: item relTrans gate");
    // Only nine of the twelve nodes carry a name; the drag sensor, the item and the page have
    // none. Names are compared letter for letter, spaces included.
    std::vector<std::string> moveNames;
    for (const Json& node : move["nodes"])
        if (node.contains("name"))
            moveNames.push_back(node["name"]);
    EXPECT_EQ(moveNames, (std::vector<std::string>{
                             "MoveUC: dragged trans in item coordinates", "MoveUC: trans rotation reverter",
                             "MoveUC: new unclamped rel trans", "MoveUC: initial rel item trans",
                             "MoveUC: initial rel item trans saver", "MoveUC: new clamped rel trans",
                             "MoveUC: page bounds in item coordinates", "MoveUC:item relTrans gate",
                             "MoveUC: switch 'move to top'"}));

    // The URL passes through two levels of escaping. The C++ literal stands for `a\"b\\c`, which
    // is already JSON text; parsing makes it `a"b\c`, and `dump` escapes it again into the
    // expected form.
    const Json link = expandedTemplate("OpenHyperlink.jxvbg", {"2:5", "https://x.invalid/a\\\"b\\\\c", "video", "-3"});
    EXPECT_EQ(link["nodes"][2]["I:value_1"].dump(),
              R"({"url":"https://x.invalid/a\"b\\c","contentType":"video","securityLevel":-3})");

    const Json variants = expandedTemplate("SwitchItemVariants.jxvbg", {"2:5", "3", "2"});
    // The sizes must hold before the indices below are used, because reading past the end of a
    // const JSON array is undefined.
    ASSERT_EQ(variants["nodes"].size(), 14u);
    ASSERT_EQ(variants["connections"].size(), 21u);
    for (int k = 0; k < 3; ++k) {
        const std::string index = std::to_string(k);
        // Copies of one entry stand side by side, so the three comparisons fill indices 2 to 4 and
        // the three items 5 to 7. The index arrives as text in the name but as a number in
        // "I:right".
        EXPECT_EQ(variants["nodes"][2 + k].dump(),
                  R"({"type":"equals:int","name":"VariantVisibility_)" + index + R"(","I:right":)" + index + "}");
        EXPECT_EQ(variants["nodes"][5 + k].dump(),
                  R"({"type":"item","id":"2:5:1:)" + index + R"(","name":"VariantItem_)" + index + R"("})");
    }
    // The highest index is a value of its own, not worked out from the count, so the caller passes
    // 3 together with 2, and 1 together with 0 below.
    EXPECT_EQ(variants["nodes"][1].dump(), R"({"type":"int","name":"CurrentVariant","min":0,"max":2,"loop":true})");
    EXPECT_EQ(variants["nodes"][8]["valueInputSlotCount"], 3);
    EXPECT_EQ(variants["nodes"][13].dump(), R"({"type":"mat44","name":"TrafoToBottomRight","I:rot":0.0})");

    // A single variant leaves one copy of each marked entry.
    const Json single = expandedTemplate("SwitchItemVariants.jxvbg", {"0", "1", "0"});
    // Two node entries are marked, so going from three variants to one removes 2 x 2 nodes, 14 - 4
    // = 10. Four connection entries are marked, which gives 21 - 8 = 13.
    EXPECT_EQ(single["nodes"].size(), 10u);
    EXPECT_EQ(single["connections"].size(), 13u);

    const Json show = expandedTemplate("SwitchItemVisibility_show.jxvbg", {"4"});
    EXPECT_EQ(show["nodes"][2]["name"], "resulting sensor activity");
    const Json toggle = expandedTemplate("SwitchItemVisibility_toggle.jxvbg", {"4"});
    EXPECT_EQ(toggle["nodes"][1]["name"], "VisToggleUC: gate");
}
