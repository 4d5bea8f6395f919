/*
 * Checks how graphs of objects are saved as JSON and read back. An object met again is written as
 * a {"$(ref)": pointer} to its first place, and reading must turn that back into the same
 * instance. The graphs are written as a tree (writeDocument) or as text (streamDocument), and read
 * with readDocument or with a DeSerializer that the test drives itself. Further down, the tests
 * turn to the SerializationObjectManager, which maps an object's identity to its first place, and
 * to the factories that turn "$(type)" into a class. Failing input is checked by its error text,
 * which errorOf mostly collects.
 */
#include "TestSupport.h"

#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace JXV::serialization::test {
namespace {

std::shared_ptr<Style> makeStyle(int weight)
{
    auto style = std::make_shared<Style>();
    style->m_weight = weight;
    return style;
}

std::shared_ptr<Node> makeNode(const std::string& name)
{
    auto node = std::make_shared<Node>();
    node->name = name;
    return node;
}

// Gives the text of the std::exception that action throws, or an empty string when it throws none,
// so comparing with "" checks success. The LogCapture lives for the length of the call and takes
// the log lines of the action with it; a test that counts warnings with its own capture does not
// see them.
std::string errorOf(const std::function<void()>& action)
{
    LogCapture log;
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

TEST(SharedObjects, AreWrittenOnceAndReadBackAsOneInstance)
{
    // Each style is held twice: first by the root and by a, second as a's accent and as b's style.
    // Each must therefore appear once in full and once as a reference.
    const auto first = makeStyle(700);
    const auto second = makeStyle(300);
    Node root;
    root.style = first;
    const auto a = makeNode("a");
    a->style = first;
    a->accent = second;
    const auto b = makeNode("b");
    b->style = second;
    b->links = {a, std::weak_ptr<Node>()};
    root.children = {a, b};

    const Json json = writeDocument(root);
    EXPECT_EQ(json["style"]["$(type)"], "Style");
    EXPECT_EQ(json["style"]["weight"], 700);
    // The root's style is written before its children, so /style is the first place and the child
    // holds the reference.
    EXPECT_EQ(json["children"][0]["style"], Json::parse(R"J({"$(ref)": "/style"})J"));
    EXPECT_EQ(json["children"][0]["accent"]["weight"], 300);
    EXPECT_EQ(json["children"][1]["style"], Json::parse(R"J({"$(ref)": "/children/0/accent"})J"));
    EXPECT_EQ(json["children"][1]["links"], Json::parse(R"J([{"$(ref)": "/children/0"}])J"))
        << "expired links are skipped";

    Node read;
    readDocument(read, json);
    ASSERT_EQ(read.children.size(), 2u);
    const auto& readA = read.children[0];
    const auto& readB = read.children[1];
    ASSERT_NE(read.style, nullptr);
    EXPECT_EQ(read.style->weight(), 700);
    EXPECT_EQ(readA->style, read.style);
    EXPECT_EQ(readB->style, readA->accent);
    EXPECT_EQ(readB->style->weight(), 300);
    ASSERT_EQ(readB->links.size(), 1u);
    EXPECT_EQ(readB->links[0].lock(), readA);
    // The second place that leads to the style must get the finished object; reading the JSON
    // again for it would raise initCount to 2.
    EXPECT_EQ(std::dynamic_pointer_cast<Style>(read.style)->initCount, 1) << "read once";
    // Writing the graph that was read must choose the same first places again, or the references
    // would differ from the original document.
    EXPECT_EQ(writeDocument(read), json);
}

TEST(SharedObjects, ReferenceListsKeepOnlyWhatTheDocumentOwns)
{
    // Objects written in place in a reference list have no owner: reading drops them, so the list
    // saves and reads back equal.
    const struct
    {
        // The value put at /children/1/links, and below it the number of links left after reading.
        // In the second case "x" is made in place with only a weak link to it, so it goes, while
        // the reference to /children/0 stays: 1.
        const char* links;
        std::size_t live;
    } cases[] = {
        {R"J([{}])J", 0},
        {R"J([{"$(type)": "Node", "name": "x"}, {"$(ref)": "/children/0"}])J", 1},
        {R"J([null, {"$(ref)": "/children/0"}, {}])J", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.links);
        Json json = Json::parse(R"J({"$(type)": "Node", "children": [{"$(type)": "Node", "name": "a"}]})J");
        // Indexing one past the end of a JSON array makes it grow, so this appends the second
        // child.
        json["children"][1] = Json::parse(R"J({"$(type)": "Node", "name": "b"})J");
        json["children"][1]["links"] = Json::parse(c.links);
        Node read;
        readDocument(read, json);
        ASSERT_EQ(read.children.size(), 2u);
        const auto& links = read.children[1]->links;
        EXPECT_EQ(links.size(), c.live);
        // The only references in the cases name /children/0, so whatever link survives must lead
        // there.
        for (const auto& link : links)
            EXPECT_EQ(link.lock(), read.children[0]);
        const Json written = writeDocument(read);
        Node again;
        readDocument(again, written);
        // The links compare by identity, so the two documents compare by what they save.
        EXPECT_EQ(writeDocument(again), written);
        ASSERT_EQ(again.children.size(), 2u);
        // The same count after a second round shows that saving and reading again drops nothing
        // more.
        EXPECT_EQ(again.children[1]->links.size(), c.live);
    }
}

// The reading context hands out what its caller made for a place (a tree reader's nodes) to the
// references to that place, and asks the caller's maker for a place first met through a reference,
// once; places read before are not asked for.
TEST(SharedObjects, ReferencesResolveToWhatTheCallerMadeForAPlace)
{
    // /later is named twice, so that a second call of the maker for the same place would show up
    // in the list of asked places.
    const Json json = Json::parse(R"J({"$(type)": "Node", "links": [{"$(ref)": "/made"}, {"$(ref)": "/later"},
        {"$(ref)": "/later"}, {"$(ref)": "/children/0"}], "children": [{"$(type)": "Node", "name": "c"}],
        "made": {}, "later": {}})J");
    DeSerializer reader(factoryManager(), json);
    const auto made = std::make_shared<Node>();
    // Recorded before anything is read, so the reference to /made finds the object and the maker
    // is not asked for it. The links are weak, so made must stay owned by this test.
    reader.recordObject(JsonPointer("/made"), made);
    std::vector<std::string> asked;
    auto later = std::make_shared<Node>();
    // Captures later by reference: after the reset further down, the same maker answers null for
    // /later.
    reader.setReferencedObjectMaker([&](const JsonPointer& place) -> std::shared_ptr<ISerializationObject> {
        asked.push_back(place.to_string());
        return place.to_string() == "/later" ? later : nullptr;
    });
    Node top;
    top.fromJson(JsonPointer(), reader.root(), &reader);
    ASSERT_EQ(top.children.size(), 1u);
    ASSERT_EQ(top.links.size(), 4u);
    EXPECT_EQ(top.links[0].lock(), made);
    EXPECT_EQ(top.links[1].lock(), later);
    EXPECT_EQ(top.links[2].lock(), later);
    EXPECT_EQ(top.links[3].lock(), top.children[0]);
    EXPECT_EQ(asked, std::vector<std::string>{"/later"}) << "the children were read before the links";

    // Held weakly: once its owner drops it, a place is read anew.
    later.reset();
    Node again;
    again.fromJson(JsonPointer(), reader.root(), &reader);
    // Of the four links, the two to /later are gone. Left are /made, which made still owns, and
    // /children/0.
    EXPECT_EQ(again.links.size(), 2u) << "what nobody owns is dropped";
}

TEST(StandaloneCopy, ReplacesEveryReferenceByACopyOfWhatItNames)
{
    // "a" goes through two steps, /alias and then /style, and must end as the style object itself.
    // In "b" the first reference names a plain number, 700, so a reference may name a value that
    // is no object.
    const Json root = Json::parse(R"J({
        "style": {"$(type)": "Style", "weight": 700},
        "alias": {"$(ref)": "/style"},
        "kept": {"a": {"$(ref)": "/alias"}, "b": [{"$(ref)": "/style/weight"}, {"$(ref)": "/style"}],
                 "notARef": {"$(ref)": "/style", "other": 1}}
    })J");
    // Copying works on the JSON alone and makes no objects, so it needs no factory manager.
    DeSerializer deserializer(nullptr, root);
    const Json copy = deserializer.standaloneCopy(root["kept"], JsonPointer("/kept"));
    const Json style = root["style"];
    EXPECT_EQ(copy["a"], style);
    EXPECT_EQ(copy["b"], Json::array({700, style}));
    // Only an object of the one key "$(ref)" is a reference.
    EXPECT_EQ(copy["notARef"], root["kept"]["notARef"]);
}

TEST(StandaloneCopy, RefusesReferencesThatCannotStandAlone)
{
    // The first two cases lead into data that is still being copied: /kept itself, and the root
    // "", which contains /kept. The third enters a loop outside of it. The last three name a
    // missing key, a pointer without its leading slash, and an array index that is no number.
    const struct
    {
        const char* kept;
        const char* reason;
    } cases[] = {
        {R"J({"self": {"$(ref)": "/kept"}})J", "the reference to '/kept' leads back into itself"},
        {R"J({"up": {"$(ref)": ""}})J", "the reference to '' leads back into itself"},
        {R"J({"loop": {"$(ref)": "/a"}})J", "the reference to '/a' leads back into itself"},
        {R"J({"gone": {"$(ref)": "/nowhere"}})J", "the reference to '/nowhere' names no place in the document"},
        {R"J({"bad": {"$(ref)": "no-slash"}})J", "the reference to 'no-slash' names no place in the document"},
        {R"J({"index": {"$(ref)": "/list/x"}})J", "the reference to '/list/x' names no place in the document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        // The kept data comes first, so that a copy of the whole root meets it first.
        Json root = Json::object();
        root["kept"] = Json::parse(c.kept);
        // Going to /a leads to /b, whose "c" leads back to /a. The loop does not touch /kept, so
        // watching only for a return to the place being copied would not end it.
        const Json rest = Json::parse(R"J({"a": {"$(ref)": "/b"}, "b": {"c": {"$(ref)": "/a"}}, "list": [1]})J");
        for (const auto& [key, value] : rest.items())
            root[key] = value;
        DeSerializer deserializer(nullptr, root);
        const std::string message = errorOf([&] { deserializer.standaloneCopy(root["kept"], JsonPointer("/kept")); });
        // The front of the message is the same in each case and names the place passed to
        // standaloneCopy; the table holds only the end.
        EXPECT_EQ(message, std::string("The data kept at '/kept' cannot be made to stand alone: ") + c.reason);
    }
}

TEST(StandaloneCopy, ReferencesThatMultiplyAreBounded)
{
    // Each level names the one below twice: copying it all would make 2^40 values.
    Json root = Json::object();
    // With l0 as [1], l1 holds two copies of it, l2 four and l3 eight, though each level adds only
    // two small references to the document.
    root["l0"] = Json::array({1});
    for (int level = 1; level <= 40; ++level) {
        const Json below = {{"$(ref)", std::string("/l").append(std::to_string(level - 1))}};
        root[std::string("l").append(std::to_string(level))] = Json::array({below, below});
    }
    DeSerializer deserializer(nullptr, root);
    const ThreadCpuTimer cpu;
    const std::string message = errorOf([&] { deserializer.standaloneCopy(root["l40"], JsonPointer("/l40")); });
    // A copy of l20 alone would repeat [1] 2^20 = 1048576 times, so the limit is passed about half
    // way up. The copy has to count its values while it makes them and stop there.
    EXPECT_NE(message.find("copy more than 1000000 values"), std::string::npos) << message;
    // A wide bound on CPU time: it tells stopping at the limit from expanding all levels, and does
    // not measure speed.
    EXPECT_LT(cpu.milliseconds(), 50'000.0);
}

TEST(SharedObjects, ResolveWhicheverReferenceIsReadFirst)
{
    // The top style refers to a place inside the children, which may not have been read yet. The
    // reader must then read that place on demand and remember the object, so that the child's own
    // style gives the same instance and initCount stays at 1.
    const Json json = Json::parse(R"J({
        "$(type)": "Node",
        "style": {"$(ref)": "/children/0/style"},
        "children": [{"$(type)": "Node", "style": {"$(type)": "Style", "weight": 650}}]
    })J");
    Node read;
    readDocument(read, json);
    ASSERT_NE(read.style, nullptr);
    ASSERT_EQ(read.children.size(), 1u);
    EXPECT_EQ(read.children[0]->style, read.style);
    EXPECT_EQ(read.style->weight(), 650);
    EXPECT_EQ(std::dynamic_pointer_cast<Style>(read.style)->initCount, 1);
}

// An owner may read into the object it holds only where a new object would be made and no reference
// shares it: a typed object that is no reference, at a place no reference has led to.
TEST(SharedObjects, OnlyUnreferencedTypedObjectsMayBeReadInPlace)
{
    DeSerializer deserializer(factoryManager(), Json::parse(R"J({
        "a": {"$(type)": "Style", "weight": 1},
        "b": {"$(ref)": "/a"},
        "c": {"$(type)": "Style", "weight": 2},
        "d": {"$(type)": 5, "weight": 1},
        "e": {"weight": 1},
        "f": {"$(type)": "Style"},
        "g": [1],
        "h": null
    })J"));
    // Takes the value from the deserializer's own root, so the path and the JSON passed with it
    // belong together.
    const auto mayReadInPlace = [&deserializer](const std::string& place) {
        const JsonPointer path(place);
        return deserializer.mayReadInPlace(path, deserializer.root().at(path));
    };
    // Only /a and /c qualify. /b is a reference, the type of /d is no text, /e has no type, /f has
    // nothing besides its type, and /g and /h are no objects.
    const std::vector<std::pair<std::string, bool>> before = {{"/a", true},  {"/b", false}, {"/c", true},
                                                              {"/d", false}, {"/e", false}, {"/f", false},
                                                              {"/g", false}, {"/h", false}};
    for (const auto& [place, expected] : before)
        EXPECT_EQ(mayReadInPlace(place), expected) << place;

    // Once a reference has led to /a, its object is shared; other places stay as they were.
    const auto shared = deserializer.deserializeObject<IStyle>(JsonPointer("/b"));
    ASSERT_NE(shared, nullptr);
    // The holder of /b now has the object made for /a. Reading other data into it in place would
    // change what that holder sees.
    EXPECT_FALSE(mayReadInPlace("/a"));
    EXPECT_TRUE(mayReadInPlace("/c"));
}

// What has been read is freed only where no reference can lead back to it; a "$(ref)" anywhere in the
// document, however deep, keeps everything.
TEST(SharedObjects, ReadJsonIsFreedOnlyInADocumentWithoutReferences)
{
    // The flag says whether the JSON may be freed. The third document hides its reference inside
    // nested arrays under a key of its own, so the search must go through the whole tree. In the
    // last, "$(ref)" is a value and not a key, which makes no reference.
    const std::vector<std::pair<const char*, bool>> documents = {
        {R"J({"list": [{"$(type)": "Style", "weight": 1}, {"$(type)": "Style", "weight": 2}]})J", true},
        {R"J({"list": [{"$(type)": "Style", "weight": 1}, {"$(ref)": "/list/0"}]})J", false},
        {R"J({"list": [{"$(type)": "Style", "weight": 1}], "deep": [[{"x": [{"$(ref)": "/list/0"}]}]]})J", false},
        {R"J({"list": [{"$(type)": "Style", "weight": 1}], "text": "$(ref)"})J", true},
    };
    for (const auto& [text, freed] : documents) {
        DeSerializer deserializer(factoryManager(), Json::parse(text));
        const JsonPointer first("/list/0");
        const auto style = deserializer.readSubObject<IStyle>(first, deserializer.root().at(first));
        ASSERT_NE(style, nullptr) << text;
        deserializer.releaseRead(first);
        // Freed JSON leaves null in its slot. The list keeps its length, so pointers to later
        // elements such as /list/1 still name the same places.
        EXPECT_EQ(deserializer.root().at(first).is_null(), freed) << text;
        if (!freed) {
            // A reference read afterwards still finds what it names.
            const auto again = deserializer.deserializeObject<IStyle>(first);
            // The same instance, not an equal copy: the place is still known to the deserializer
            // after releaseRead.
            EXPECT_EQ(again, style) << text;
        }
    }
}

TEST(SharedObjects, ReferencesEscapeTheirPointers)
{
    Gallery gallery;
    const auto style = makeStyle(500);
    // The key holds both characters that a JSON pointer must escape.
    gallery.palette = {{"a/b~c", style}};
    gallery.featured = style;
    gallery.shelf = {nullptr, style};

    const Json json = writeDocument(gallery);
    // Inside a pointer "~" becomes ~0 and "/" becomes ~1, so a/b~c is written as a~1b~0c.
    // Unescaped, the slash would split the key into two steps and the reference would find
    // nothing.
    EXPECT_EQ(json["featured"], Json::parse(R"J({"$(ref)": "/palette/a~1b~0c"})J"));
    // A null in an owning list is written as null and keeps its index, unlike an expired entry in
    // a reference list, which is left out.
    EXPECT_EQ(json["shelf"], Json::parse(R"J([null, {"$(ref)": "/palette/a~1b~0c"}])J"));

    Gallery read;
    readDocument(read, json);
    ASSERT_EQ(read.palette.count("a/b~c"), 1u);
    EXPECT_EQ(read.featured, read.palette["a/b~c"]);
    ASSERT_EQ(read.shelf.size(), 2u);
    EXPECT_EQ(read.shelf[0], nullptr);
    EXPECT_EQ(read.shelf[1], read.featured);
}

TEST(SharedObjects, WithoutAFactoryReadAsEmpty)
{
    Node node;
    // The node starts with a style and a child, so the checks show that reading replaces old
    // values and does not just leave them when no object can be made.
    node.style = makeStyle(1);
    node.children = {makeNode("kept")};
    readDocument(node, Json::parse(R"J({
        "style": {"$(type)": "Unknown", "weight": 3},
        "children": [{"$(type)": "Unknown"}, null, {"$(type)": "Style"}, {"name": "plain"}]
    })J"));
    EXPECT_EQ(node.style, nullptr);
    // Entries that give no object stay as null, so the positions in the list still match those in
    // the document.
    ASSERT_EQ(node.children.size(), 4u);
    EXPECT_EQ(node.children[0], nullptr);
    EXPECT_EQ(node.children[1], nullptr);
    EXPECT_EQ(node.children[2], nullptr) << "a Style is no Node";
    ASSERT_NE(node.children[3], nullptr) << "without \"$(type)\" the declared class's factory serves";
    EXPECT_EQ(node.children[3]->name, "plain");
}

// JSON that cannot be the sub-object a key holds is an error naming the key and the path, never a
// silent default; null still reads as empty.
TEST(SharedObjects, WrongTypedSubObjectsNameTheirKeyAndPath)
{
    struct Case
    {
        const char* document;
        const char* error; // the end of the error text
    };
    // The first case shows the front of the text too: the path after "at" is empty there because
    // the owner is the top object. A reference to something wrong is reported with both the place
    // it names and the place that holds it.
    const Case cases[] = {
        {R"J({"style": 5})J", "'style' of 'Node' at : The sub-object at '/style' is number, not an object"},
        {R"J({"style": "bold"})J", "The sub-object at '/style' is string, not an object"},
        {R"J({"style": [1]})J", "The sub-object at '/style' is array, not an object"},
        {R"J({"style": {"weight": 3}})J",
         "The sub-object at '/style' has no \"$(type)\", and no factory makes a JXV::serialization::test::IStyle"},
        {R"J({"style": {"$(type)": "Node"}})J", "The sub-object at '/style' holds a 'Node', which is no "
                                                 "JXV::serialization::test::IStyle"},
        {R"J({"style": {"$(ref)": "/children/0"}, "children": [{"$(type)": "Node"}]})J",
         "The sub-object at '/style' holds a 'Node', which is no JXV::serialization::test::IStyle"},
        {R"J({"style": {"$(ref)": "/n"}, "n": 2})J",
         "The sub-object at '/n' (referred to at '/style') is number, not an object"},
        {R"J({"style": {"$(type)": 5}})J", "[json.exception.type_error.302] type must be string, but is number"},
    };
    for (const Case& c : cases) {
        Node node;
        // A style that is already there shows whether reading failed with an error or quietly kept
        // or cleared it.
        node.style = makeStyle(1);
        const std::string error = errorOf([&] { readDocument(node, Json::parse(c.document)); });
        const std::string expected = c.error;
        // Must come before the next line: for an error shorter than expected, the unsigned
        // subtraction would wrap around and substr would throw instead of the test reporting the
        // text.
        ASSERT_GE(error.size(), expected.size()) << c.document << ": " << error;
        EXPECT_EQ(error.substr(error.size() - expected.size()), expected) << c.document << ": " << error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // text begins with the prefix.
        EXPECT_EQ(error.rfind("Failed to deserialize Framework B property '", 0), 0u) << error;
    }

    Node node;
    node.style = makeStyle(1);
    readDocument(node, Json::parse(R"J({"style": null})J"));
    EXPECT_EQ(node.style, nullptr);
}

TEST(SharedObjects, ANonTextTypeIsABaseExceptionAlsoWhenReadDirectly)
{
    DeSerializer deserializer(factoryManager(), Json::parse(R"J({"item": {"$(type)": ["Node"]}})J"));
    LogCapture log;
    try {
        (void)deserializer.deserializeObject<Node>(JsonPointer("/item"));
        ADD_FAILURE() << "no error";
    } catch (const BaseException& error) {
        // Called directly, not through a property of an owner, the text has no "Failed to
        // deserialize" prefix. The JSON library's message arrives unchanged, but inside a
        // BaseException, so callers need not catch the library's own types.
        EXPECT_STREQ(error.what(), "[json.exception.type_error.302] type must be string, but is array");
    }
}

// Streaming writes the text that dumping toJson's tree gives, for every value kind and the texts
// that need escapes; references to objects written later are completed when the text is finished.
TEST(SharedObjects, StreamedTextEqualsTheDumpedTree)
{
    // The space after \x7f ends the hex escape; without it the "e" of "end" would be taken as
    // another hex digit.
    const auto root = makeNode("caf\xc3\xa9 \"quoted\" back\\slash\n\x01 tab\t \x7f end");
    root->scale = 0.1;
    // Negative zero equals zero when compared, so only the text shows whether the sign was kept.
    root->ratio = -0.0f;
    // The largest unsigned 64-bit value: going through a signed integer or a double on the way
    // would change it.
    root->big = 18446744073709551615u;
    // The smallest 32-bit int, written as a subtraction because 2147483648 alone does not fit an
    // int.
    root->count = -2147483647 - 1;
    root->tags = {"", "\xe2\x82\xac", "/~"};
    root->labels = {{"k\"ey", "v"}};
    // The length is given because the first byte is zero; taken as a C string the array would be
    // empty.
    root->bytes = QByteArray("\0\xff", 2);
    root->margins = Margins();
    root->frames = {Margins(), Margins()};
    root->style = makeStyle(3);
    root->accent = root->style;
    const auto first = makeNode("first");
    const auto second = makeNode("second");
    // first points ahead to second, which is written after it, and to itself while it is still
    // being written; second points back. Together they cover a reference to a place not yet known,
    // one still open and one finished.
    first->links = {second, first};
    second->links = {first};
    root->children = {first, second, nullptr};
    root->links = {second};

    const Json json = writeDocument(*root);
    EXPECT_EQ(json["children"][0]["links"][0], Json::parse(R"J({"$(ref)": "/children/1"})J"));
    EXPECT_EQ(streamDocument(*root), json.dump());

    const auto lost = makeNode("lost");
    first->links = {lost};
    LogCapture log;
    // lost is held by a weak link and by this test but stands at no place in the document, so
    // there is no path to fill in and finishing the text must fail.
    EXPECT_THROW(streamDocument(*root), std::out_of_range) << "a reference to an object never written";
}

// A streamed text writes a node that only its field holds without placing it: references to such
// nodes, before them, after them and from inside one of them, still name their places, and a node
// that both fields hold is written once.
TEST(SharedObjects, ObjectsThatOnlyTheirFieldHoldsAreStillFoundByReferences)
{
    struct Case
    {
        const char* name;
        // Rewires a holder whose two nodes already exist; it runs before anything is written. The
        // expected pairs are places in the tree and the JSON that must stand there.
        std::function<void(Holder&)> arrange;
        std::vector<std::pair<std::string, Json>> expected;
    };
    const std::vector<Case> cases = {
        {"each node held by its field alone, no references",
         [](Holder&) {},
         {{"/first/name", "first"}, {"/second/name", "second"}}},
        {"one node in both fields",
         [](Holder& holder) { holder.second = holder.first; },
         {{"/first/name", "first"}, {"/second", Json::parse(R"J({"$(ref)": "/first"})J")}}},
        {"references before, after and from inside",
         [](Holder& holder) {
             // The list that is written ahead of both nodes names the second one, so its path is
             // unknown when the reference is met.
             holder.before = {holder.second};
             holder.after = {holder.first, holder.second};
             holder.first->links = {holder.second};
         },
         {{"/before", Json::parse(R"J([{"$(ref)": "/second"}])J")},
          {"/first/links", Json::parse(R"J([{"$(ref)": "/second"}])J")},
          {"/after", Json::parse(R"J([{"$(ref)": "/first"}, {"$(ref)": "/second"}])J")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Holder holder;
        holder.first = makeNode("first");
        holder.second = makeNode("second");
        c.arrange(holder);

        const Json json = writeDocument(holder);
        // These places are checked in the tree form; the text form is checked below by reading it
        // back.
        for (const auto& [place, value] : c.expected)
            EXPECT_EQ(json.at(JsonPointer(place)), value) << place;

        // References after their nodes read back as those nodes (one read before its node keeps
        // nothing alive, and is left out).
        Holder read;
        readDocument(read, Json::parse(streamDocument(holder)));
        ASSERT_NE(read.first, nullptr);
        ASSERT_NE(read.second, nullptr);
        // Compares sameness, not content: a node held by both fields must come back as one node,
        // and two nodes must stay two.
        EXPECT_EQ(read.first == read.second, holder.first == holder.second);
        ASSERT_EQ(read.after.size(), holder.after.size());
        // In these cases the list is either empty or holds the first and the second node in that
        // order, so index 1 exists whenever index 0 does.
        if (!read.after.empty()) {
            EXPECT_EQ(read.after[0].lock(), read.first);
            EXPECT_EQ(read.after[1].lock(), read.second);
        }
    }

    Holder holder;
    holder.first = makeNode("first");
    const auto elsewhere = makeNode("elsewhere");
    holder.after = {elsewhere};
    LogCapture log;
    EXPECT_THROW(streamDocument(holder), std::out_of_range) << "a reference to a node never written";
}

// Texts are copied eight bytes at a time and escaped where they need it: each kind of byte at each
// place of a word gives dump()'s text as a key and as a value, and invalid UTF-8 dump()'s error.
TEST(SharedObjects, StreamedTextsAreEscapedAsDumpingEscapesThem)
{
    // Writes an object with text as both its key and its value, then finishes it. No references
    // are open, so an empty object manager is enough.
    const auto streamed = [](const std::string& text) {
        JsonWriter out;
        out.beginObject();
        out.key(text);
        out.value(text);
        out.endObject();
        SerializationObjectManager objectManager;
        return out.finish(objectManager);
    };
    // The zero byte is built with an explicit length because the literal "\0" would turn into an
    // empty string.
    const std::vector<std::string> valid = {"\"", "\\", "\b", "\t", "\n", "\f", "\r", std::string(1, '\0'), "\x01",
                                            "\x1f", " ", "~", "\x7f", "\xc2\x80", "\xc3\xa9", "\xdf\xbf",
                                            "\xe0\xa0\x80", "\xe2\x82\xac", "\xed\x9f\xbf", "\xee\x80\x80",
                                            "\xf0\x90\x80\x80", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"};
    const std::vector<std::string> invalid = {"\x80", "\xbf", "\xc0\x80", "\xc1\xbf", "\xc3", "\xc3\x28",
                                              "\xe0\x80\x80", "\xe0\x9f\xbf", "\xe2\x82", "\xed\xa0\x80",
                                              "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xf8",
                                              "\xff"};
    // The filler is 16 letters in all, split so that the piece starts at each offset from 0 to 16.
    // That covers two whole eight-byte words and the start of a third.
    for (std::size_t at = 0; at < 17; ++at) {
        const std::string before(at, 'a');
        const std::string after(16 - at, 'z');
        for (const std::string& piece : valid) {
            // The second copy of the piece ends the text, where fewer than eight bytes may be
            // left. At offset 16 the two copies stand side by side.
            const std::string text = before + piece + after + piece;
            SCOPED_TRACE(Json(text).dump());
            EXPECT_EQ(streamed(text), Json({{text, text}}).dump());
        }
        for (const std::string& piece : invalid) {
            // For offsets below 16 the piece is followed by "z"; at 16 it ends the text. An
            // incomplete sequence is thus met both before another character and at the very end.
            const std::string text = before + piece + after;
            // The trace gives the offset and the length of the piece, not the text as above:
            // dumping this text would itself throw.
            SCOPED_TRACE(at);
            SCOPED_TRACE(piece.size());
            std::string expected;
            try {
                (void)Json(text).dump();
            } catch (const Json::type_error& error) {
                expected = error.what();
            }
            // dump() serves as the model for the error. An empty text would mean that it accepted
            // the piece, and the comparison below would prove nothing.
            ASSERT_FALSE(expected.empty());
            JsonWriter out;
            try {
                // The error must come from value() itself, since finish is not called here.
                out.value(text);
                ADD_FAILURE() << "invalid UTF-8 was written";
            } catch (const Json::type_error& error) {
                EXPECT_EQ(error.what(), expected);
            }
        }
    }
    EXPECT_EQ(streamed(""), R"({"":""})");
    // Long unescaped runs on both sides of one escape, 2001 bytes in all, so the copying has to
    // stop for the newline and then go on.
    const std::string longText = std::string(1000, 'x') + "\n" + std::string(1000, 'y');
    EXPECT_EQ(streamed(longText), Json({{longText, longText}}).dump());
}

TEST(SharedObjects, StreamingInvalidUtf8FailsAsDumpingDoes)
{
    const auto node = makeNode("\xc3");
    const auto objectManager = std::make_shared<SerializationObjectManager>();
    JsonWriter writer;
    const JsonPointer root;
    // The exception comes while the node is being written, before the text is finished, and has
    // the type that dump() throws.
    EXPECT_THROW(node->writeJson(writer, JsonPath(root), objectManager), Json::type_error);
}

// The caller may read the top object from its own copy of the document: references into the copy
// and into the context's root name the same places, so they give the same objects.
TEST(SharedObjects, ReadingThroughACopyOfTheDocumentKeepsSharedObjectsShared)
{
    // The palette's "b" refers ahead to /featured and the shelf refers to both styles, so each
    // style is reached directly as well as through a reference.
    const Json document = Json::parse(R"J({
        "palette": {"a": {"$(type)": "Style", "weight": 7}, "b": {"$(ref)": "/featured"}},
        "featured": {"$(type)": "Style", "weight": 9},
        "shelf": [{"$(ref)": "/palette/a"}, {"$(ref)": "/featured"}]
    })J");
    const Json copy = document;
    DeSerializer deserializer(factoryManager(), document);
    Gallery gallery;
    // The top object is read from copy while the context holds its own root. If objects were
    // remembered by the address of their JSON, a style met in both documents would be made twice;
    // they have to be known by their place.
    gallery.fromJson(JsonPointer(), copy, &deserializer);
    ASSERT_NE(gallery.featured, nullptr);
    EXPECT_EQ(gallery.palette["b"], gallery.featured);
    ASSERT_EQ(gallery.shelf.size(), 2u);
    EXPECT_EQ(gallery.shelf[0], gallery.palette["a"]);
    EXPECT_EQ(gallery.shelf[1], gallery.featured);
}

TEST(SharedObjects, WritingNeedsAnObjectManager)
{
    Node node;
    node.style = makeStyle(1);
    LogCapture log;
    try {
        (void)node.toJson(JsonPointer(), nullptr);
        FAIL();
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(), "toJson requires an object manager for sub-object property 'style'");
        // The expected line is fixed text. Moving the statement that throws within its source file
        // changes the number, and this check has to change with it.
        EXPECT_EQ(error.sourceLine(), "427");
        EXPECT_EQ(error.functionName(), "toJson");
    }
    node.style = nullptr;
    // The null child comes first and needs no object manager, so the error names index 1. The path
    // passed to toJson, /page, is put in front of it.
    node.children = {nullptr, makeNode("x")};
    EXPECT_EQ(errorOf([&] { (void)node.toJson(JsonPointer("/page"), nullptr); }),
              "toJson requires an object manager to serialize the sub-object at '/page/children/1'");
    node.children = {};
    const auto target = makeNode("target");
    node.links = {target};
    EXPECT_EQ(errorOf([&] { (void)node.toJson(JsonPointer(), nullptr); }),
              "toJson requires an object manager for reference-vector property 'links'");
    // Three calls throw in this test, but the two made through errorOf log into its own capture,
    // so only the direct call counts here.
    EXPECT_EQ(log.warnings().size(), 1u) << "one warning per throw";
}

TEST(SharedObjects, NestedReadErrorsNameEveryLevel)
{
    const Json json = Json::parse(R"J({
        "children": [{"$(type)": "Node"}, {"$(type)": "Node", "style": {"$(type)": "Style", "weight": "heavy"}}]
    })J");
    Node node;
    // Each level adds its property and the path of the object that owns it, outermost first, and
    // the original cause stands last. The first child reads without an error, so the paths name
    // index 1.
    EXPECT_EQ(errorOf([&] { readDocument(node, json); }),
              "Failed to deserialize Framework B property 'children' of 'Node' at : "
              "Failed to deserialize Framework B property 'style' of 'Node' at /children/1: "
              "Failed to deserialize Framework B property 'weight' of 'Style' at /children/1/style: "
              "[json.exception.type_error.302] type must be number, but is string");
}

TEST(SharedObjects, HostileReferencesFailCleanlyOrReadAsThePartSays)
{
    struct Case
    {
        const char* document;
        const char* error; // empty: reads without an error
    };
    // The style that refers to itself is read as an ordinary object, and the one with "weight"
    // beside "$(ref)" is no reference at all; both then fail for want of a type. In /children/-
    // the "-" means the position after the last element, which holds nothing to read.
    const Case cases[] = {
        {R"J({"style": {"$(ref)": "/nowhere"}})J", "[json.exception.out_of_range.403] key 'nowhere' not found"},
        {R"J({"style": {"$(ref)": "no-slash"}})J", "[json.exception.parse_error.107]"},
        {R"J({"style": {"$(ref)": 5}})J", "[json.exception.type_error.302] type must be string, but is number"},
        {R"J({"children": [{"$(ref)": "/children/7"}]})J", "[json.exception.out_of_range.401]"},
        {R"J({"children": [{"$(ref)": "/children/-"}]})J", "[json.exception.out_of_range.402]"},
        {R"J({"children": [{"$(ref)": "/count/x"}], "count": 1})J", "[json.exception.out_of_range.404]"},
        {R"J({"style": {"$(type)": 5}})J", "[json.exception.type_error.302] type must be string, but is number"},
        {R"J({"links": "x"})J", "type must be array, but is string"},
        {R"J({"links": [1]})J", "cannot use operator[] with a string argument with number"},
        {R"J({"children": 5})J", "cannot use operator[] with a string argument with number"},
        {R"J({"style": {"$(ref)": "/style"}})J", "has no \"$(type)\", and no factory makes"},
        {R"J({"style": null, "accent": null, "links": [], "children": [null]})J", ""},
        {R"J({"style": {"$(ref)": "/style", "weight": 2}})J", "has no \"$(type)\", and no factory makes"},
    };
    for (const Case& c : cases) {
        Node node;
        const std::string error = errorOf([&] { readDocument(node, Json::parse(c.document)); });
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.document;
        } else {
            EXPECT_EQ(error.rfind("Failed to deserialize Framework B property '", 0), 0u)
                << c.document << ": " << error;
            // Searched for anywhere in the text, because some cases list only the code in the JSON
            // library's message and not the words after it.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.document << ": " << error;
        }
    }
}

TEST(SharedObjects, AReferenceToItselfReadsTheReferenceObject)
{
    Node node;
    readDocument(node, Json::parse(R"J({"children": [{"$(ref)": "/children/0"}]})J"));
    ASSERT_EQ(node.children.size(), 1u);
    // Node has a factory of its own, so the self-reference that fails for the interface IStyle
    // gives an object here. Nothing sets its name, which stays empty.
    ASSERT_NE(node.children[0], nullptr) << "the declared class's factory reads the {\"$(ref)\"} object itself";
    EXPECT_EQ(node.children[0]->name, "");
}

TEST(SharedObjects, AReferenceToAnAncestorGivesTheAncestorItself)
{
    Node node;
    readDocument(node, Json::parse(R"J({
        "children": [{"$(type)": "Node", "name": "a", "children": [{"$(ref)": "/children/0"}]}]
    })J"));
    ASSERT_EQ(node.children.size(), 1u);
    const std::shared_ptr<Node> a = node.children[0];
    ASSERT_EQ(a->children.size(), 1u);
    // The reference is met while /children/0 is still being read. The object must be recorded
    // before its own children are read, or the reader would go round without end or make a second
    // node.
    EXPECT_EQ(a->children[0], a);
    // Writing the cycle back refers to the first place instead of recursing.
    const Json json = writeDocument(node);
    EXPECT_EQ(json["children"][0]["children"][0], Json::parse(R"J({"$(ref)": "/children/0"})J"));
}

// A cycle closed by a reference to an ancestor: two such graphs compare without recursing without
// end, and dropping the top object frees the whole cycle (the leak checker of the test build
// reports anything left).
TEST(SharedObjects, CyclesThroughReferencesCompareAndAreFreed)
{
    // The top holds a, a holds b, and the children of b are references to a and to b itself, so
    // there is one loop over two nodes and one over a single node.
    const Json document = Json::parse(R"J({
        "children": [{"$(type)": "Node", "name": "a",
                      "children": [{"$(type)": "Node", "name": "b", "style": {"$(type)": "Style", "weight": 4},
                                    "children": [{"$(ref)": "/children/0"}, {"$(ref)": "/children/0/children/0"}]}]}]
    })J");
    std::weak_ptr<Node> first;
    {
        Node one;
        Node two;
        readDocument(one, document);
        readDocument(two, document);
        // These two pointers own their nodes as well. They belong to the inner block so that they
        // are gone when first is checked at the end.
        const std::shared_ptr<Node> a = one.children.at(0);
        const std::shared_ptr<Node> b = a->children.at(0);
        ASSERT_EQ(b->children.size(), 2u);
        EXPECT_EQ(b->children[0], a);
        EXPECT_EQ(b->children[1], b);
        first = a;

        EXPECT_TRUE(one == two);
        // The only difference lies below a and b. Comparing must not take the nodes for equal as
        // soon as it meets the loop; it has to go down to the style and find 5 against 4.
        std::dynamic_pointer_cast<Style>(two.children.at(0)->children.at(0)->style)->m_weight = 5;
        EXPECT_FALSE(one == two);
        EXPECT_FALSE(two == one);

        const Json json = writeDocument(one);
        EXPECT_EQ(json["children"][0]["children"][0]["children"][0], Json::parse(R"J({"$(ref)": "/children/0"})J"));
    }
    EXPECT_TRUE(first.expired());
}

TEST(SharedObjects, ReferenceChainsAreBoundedInDepth)
{
    // Makes a flat list in which child i holds a reference to child i + 1, and the last holds
    // none. Reading child 0 leads to child 1 and so on, so the reading depth grows with length
    // while the JSON itself stays shallow.
    const auto chain = [](int length) {
        Json children = Json::array();
        for (int i = 0; i < length; ++i) {
            Json child = {{"$(type)", "Node"}, {"count", i}};
            if (i + 1 < length)
                child["children"] = Json::array({{{"$(ref)", "/children/" + std::to_string(i + 1)}}});
            children.push_back(child);
        }
        return Json{{"children", children}};
    };
    Node shallow;
    readDocument(shallow, chain(100));
    ASSERT_EQ(shallow.children.size(), 100u);
    EXPECT_EQ(shallow.children[0]->children[0], shallow.children[1]);

    Node deep;
    const std::string error = errorOf([&] { readDocument(deep, chain(2000)); });
    // Errors gain a prefix at each level they pass through, so the text is very long at this
    // depth; only its first 300 characters are shown on failure.
    EXPECT_NE(error.find("Sub-objects nest deeper than 256 levels"), std::string::npos) << error.substr(0, 300);
}

TEST(SharedObjects, ListsCompareByValueOrIdentity)
{
    const auto target = makeNode("t");
    Node a;
    Node b;
    a.children = {makeNode("x"), nullptr};
    b.children = {makeNode("x"), nullptr};
    a.links = {target};
    b.links = {target};
    EXPECT_TRUE(a == b) << "children compare by value";
    const auto twin = makeNode("t");
    // twin equals target by value but is another object, which a comparison by identity must
    // notice.
    b.links = {twin};
    EXPECT_EQ(a.differingProperties(b, false), std::vector<std::string>{"links"}) << "links compare by identity";
    b.children[1] = makeNode("y");
    // The links still differ at this point, yet with true the result names only the children.
    EXPECT_EQ(a.differingProperties(b, true), std::vector<std::string>{"children"});
}

TEST(ObjectManager, RegistersFirstPathsByObjectIdentity)
{
    SerializationObjectManager manager;
    const auto style = makeStyle(1);
    const std::shared_ptr<IStyle> asInterface = style;
    const std::shared_ptr<AbstractSerializationPropContainer> asContainer = style;
    // The two base pointers of one object must have different addresses for this test to mean
    // anything. A manager that used the pointers as they are passed would take them for two
    // objects.
    ASSERT_NE(static_cast<const void*>(asInterface.get()), static_cast<const void*>(asContainer.get()));

    // An empty pointer is the answer for an object not seen before; after that the first path is
    // returned and the new one is ignored.
    EXPECT_TRUE(manager.registerObjectPath(asInterface, JsonPointer("/a")).empty());
    EXPECT_EQ(manager.registerObjectPath(asContainer, JsonPointer("/b")), JsonPointer("/a"));
    EXPECT_EQ(manager.registerObjectPath(style.get(), JsonPointer("/c")), JsonPointer("/a"));

    // An object first written at the root is known: written again it becomes a reference.
    const auto root = makeNode("root");
    // The root's own path is empty too, so an empty answer could not tell "new" from "written at
    // the root". Here a missing value means new.
    EXPECT_FALSE(manager.findOrRegisterObjectPath(root, JsonPointer()).has_value());
    root->children = {root};
    // The shared_ptr is built from an empty owner plus the address of manager: it points to the
    // local object without owning it, so nothing tries to delete it.
    const Json json = root->toJson(JsonPointer(), std::shared_ptr<ISerializationObjectManager>(
                                                      std::shared_ptr<ISerializationObjectManager>(), &manager));
    EXPECT_EQ(json["children"][0], Json::parse(R"J({"$(ref)": ""})J"));
    // The node owns itself through its children; clearing them breaks the loop so that it can be
    // freed.
    root->children.clear();
}

TEST(ObjectManager, PlacesEachObjectOnceAndKeepsThePlaceForThePass)
{
    SerializationObjectManager manager;
    const auto style = makeStyle(1);
    const ObjectPlace first = manager.placeObject(style, JsonPointer("/a/b~1c"));
    EXPECT_TRUE(first.isNew);
    EXPECT_EQ(first.path, JsonPointer("/a/b~1c"));

    // Many more objects later the first place is unchanged, and it is where the object was put.
    std::vector<std::shared_ptr<Style>> others;
    // Enough objects to make the manager's storage grow, which must not move or change a path
    // already handed out.
    for (int i = 0; i < 2000; ++i) {
        others.push_back(makeStyle(i));
        manager.placeObject(others.back(), JsonPointer("/others/" + std::to_string(i)));
    }
    EXPECT_EQ(first.path, JsonPointer("/a/b~1c"));
    const ObjectPlace again = manager.placeObject(style, JsonPointer("/c"));
    EXPECT_FALSE(again.isNew);
    // Equal addresses, not just equal values: both results refer to the one path that the manager
    // stores.
    EXPECT_EQ(&again.path, &first.path);
    EXPECT_EQ(manager.registerObjectPath(others[1234], JsonPointer("/d")), JsonPointer("/others/1234"));

    // The empty object is a key like any other.
    EXPECT_TRUE(manager.placeObject(static_cast<const Style*>(nullptr), JsonPointer("/null")).isNew);
    EXPECT_EQ(manager.registerObjectPath(static_cast<const Style*>(nullptr), JsonPointer("/e")), JsonPointer("/null"));
}

TEST(ObjectManager, FindsStreamedObjectsAtAnySpacingOfTheirAddresses)
{
    // Objects side by side, one per page, and far apart: each is found at its own place, and no
    // spacing makes a lookup cost grow with the number of objects. The addresses are only keys.
    for (const std::uintptr_t spacing : {std::uintptr_t(16), std::uintptr_t(4096), std::uintptr_t(1) << 20}) {
        SCOPED_TRACE(spacing);
        constexpr std::size_t kObjects = 50000;
        // Made-up addresses that must not be dereferenced. With a spacing of 4096, object 3 has
        // the address 0x103000.
        const auto object = [spacing](std::size_t i) { return reinterpret_cast<const char*>(0x100000 + i * spacing); };
        SerializationObjectManager manager;
        const JsonPointer root;
        const JsonPath rootPath(root);
        const ThreadCpuTimer cpu;
        for (std::size_t i = 0; i < kObjects; ++i) {
            const JsonPath at(rootPath, i);
            // No value means that the object is new and is to be written at this path. A later
            // call gives the text of that first place, whatever path is passed.
            ASSERT_FALSE(manager.placeForWriting(object(i), at).has_value());
        }
        // Samples every 997th object, 51 in all from 0 to 49850.
        for (std::size_t i = 0; i < kObjects; i += 997) {
            const std::string place = std::string("/").append(std::to_string(i));
            EXPECT_EQ(manager.writtenText(object(i)), place);
            EXPECT_EQ(manager.placeForWriting(object(i), rootPath), place);
        }
        // Searching through all earlier objects would take about 50000 * 50000 / 2 = 1.25 billion
        // steps just to enter them; this bound is there to catch such growth.
        EXPECT_LT(cpu.milliseconds(), 5000.0);
        // One past the last object entered: an address that fits the spacing but was not given a
        // place must not be found.
        EXPECT_FALSE(manager.writtenText(object(kObjects)).has_value());
        // A tree written after the stream refers to the streamed place.
        EXPECT_EQ(manager.placeObject(object(7), JsonPointer("/x")).path, JsonPointer("/7"));
        EXPECT_EQ(manager.registerObjectPath(object(0), JsonPointer("/y")), JsonPointer("/0"));
    }
}

TEST(ObjectManager, KeepsRegisteredObjectsAliveForThePass)
{
    SerializationObjectManager manager;
    std::weak_ptr<Style> watched;
    {
        const auto style = makeStyle(1);
        watched = style;
        // Registered through a shared_ptr, which the manager can keep. When the block ends it is
        // the only owner left.
        manager.registerObjectPath(style, JsonPointer("/a"));
    }
    EXPECT_FALSE(watched.expired()) << "a freed address must not be reused by another object of the pass";
}

TEST(ObjectManager, FillsInReferencesInAddressOrder)
{
    const auto low = makeStyle(1);
    const auto high = makeStyle(2);
    // The order in which the two were made says nothing about their addresses, so they are sorted
    // here: first has the lower address whatever low and high suggest.
    const auto& [first, second] =
        low.get() < high.get() ? std::pair{low, high} : std::pair{high, low};

    SerializationObjectManager manager;
    manager.registerObjectPath(first, JsonPointer("/first"));
    manager.registerObjectPath(second, JsonPointer("/second"));
    manager.registerRefForObject(first, JsonPointer("/places/0"));
    // The document has no "missing" key, so filling in this reference throws. Because second has
    // the higher address, the reference to first must already be in place by then.
    manager.registerRefForObject(second, JsonPointer("/missing/0"));
    Json json = Json::parse(R"J({"places": [{}]})J");
    EXPECT_THROW(manager.fillInReferences(json), Json::out_of_range);
    EXPECT_EQ(json["places"][0], Json::parse(R"J({"$(ref)": "/first"})J")) << "lower addresses are written first";

    SerializationObjectManager unwritten;
    // The object has a reference waiting but no registered path, so the lookup of its place fails.
    unwritten.registerRefForObject(first, JsonPointer("/places/0"));
    try {
        unwritten.fillInReferences(json);
        FAIL();
    } catch (const std::out_of_range& error) {
        // An exact comparison, down to the two spaces after the colon.
        EXPECT_STREQ(error.what(), "map::at:  key not found");
    }
}

// Answers for one key and counts how often it was asked.
class CountingFactory : public DefaultSerializationFactory<Style>
{
public:
    CountingFactory(std::string key, int* asked) : DefaultSerializationFactory<Style>(std::move(key)), m_asked(asked) {}
    bool isTypeSupported(const std::string& typeKey) const override
    {
        ++*m_asked;
        // The base class also accepts the class name of Style. Refusing it here keeps this factory
        // out of lookups that go by class name instead of by its key.
        return DefaultSerializationFactory<Style>::isTypeSupported(typeKey) && typeKey != typeid(Style).name();
    }

private:
    // Not owned. It must outlive the factory, so the test passes the address of a static counter.
    int* m_asked;
};

TEST(FactoryManager, PicksTheFirstFactoryAndCachesIt)
{
    // Static because the creators capture nothing and because they are added to the shared
    // registry, where a manager made after this test could run them again.
    static int firstAsked = 0;
    static int secondAsked = 0;
    static std::shared_ptr<ISerializationFactory> first;
    static std::shared_ptr<ISerializationFactory> second;
    auto& registry = SerializationFactoryRegistry::instance();
    registry.addCreator([](std::shared_ptr<IObjectRegistry>) {
        return first = std::make_shared<CountingFactory>("Twin", &firstAsked);
    });
    registry.addCreator([](std::shared_ptr<IObjectRegistry>) {
        return second = std::make_shared<CountingFactory>("Twin", &secondAsked);
    });

    // Made after both creators are added. Both factories accept "Twin", so the order in which they
    // were added decides.
    const SerializationFactoryManager manager(nullptr);
    const Json twin = Json::parse(R"J({"$(type)": "Twin"})J");
    EXPECT_EQ(manager.getFactory(typeid(IStyle), twin), first);
    EXPECT_EQ(manager.getFactory(typeid(Node), twin), first) << "\"$(type)\" decides, not the interface";
    EXPECT_EQ(firstAsked, 1) << "the second answer came from the cache";
    EXPECT_EQ(secondAsked, 0);

    // Nothing is cached for a key no factory makes: every call asks again.
    EXPECT_EQ(manager.getFactory(typeid(IStyle), Json::object()), nullptr);
    EXPECT_EQ(manager.getFactory(typeid(IStyle), Json::object()), nullptr);
    // One question from the first lookup of "Twin" and one from each of the two calls above: 1 + 2
    // = 3.
    EXPECT_EQ(firstAsked, 3);

    // JSON that is no object counts as having no type, so the lookup goes by the class asked for
    // and gives the same factory as an empty object.
    EXPECT_EQ(manager.getFactory(typeid(Style), Json(5)), manager.getFactory(typeid(Style), Json::object()));
    EXPECT_THROW((void)manager.getFactory(typeid(Style), Json::parse(R"J({"$(type)": 1})J")), Json::type_error);
}

TEST(FactoryManager, DefaultFactoriesAcceptTheirTypeTextAndClassName)
{
    const DefaultSerializationFactory<Style> factory("Style");
    EXPECT_TRUE(factory.isTypeSupported("Style"));
    EXPECT_TRUE(factory.isTypeSupported(typeid(Style).name()));
    EXPECT_FALSE(factory.isTypeSupported("style"));
    EXPECT_FALSE(factory.isTypeSupported(typeid(IStyle).name()));

    // The new object travels inside a std::any; deserialize reads into that object and returns it,
    // and extractObject gives the same one back without making another.
    const std::any made = factory.createDefaultObject(typeid(IStyle), Json());
    const auto object = factory.deserialize(typeid(IStyle), made, JsonPointer("/x"), Json::parse(R"J({"weight": 9})J"),
                                            nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<IStyle>(object)->weight(), 9);
    EXPECT_EQ(factory.extractObject(typeid(IStyle), Json(), made), object);
    // An empty pointer inside the std::any is accepted and gives null; a value of another type, as
    // in the last check, is an error.
    EXPECT_EQ(factory.deserialize(typeid(IStyle), std::any(std::shared_ptr<Style>()), JsonPointer(), Json(), nullptr),
              nullptr);
    EXPECT_THROW((void)factory.extractObject(typeid(IStyle), Json(), std::any(5)), std::bad_any_cast);
}

} // namespace
} // namespace JXV::serialization::test
