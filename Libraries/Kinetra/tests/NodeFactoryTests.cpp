/*
 * Checks how JSON node entries become nodes and back. The registrators enter the small test
 * factories in a process-wide registry; a GenericNodeFactory builds its own set from that registry
 * in init and then picks one by the part of "type" before the first colon. The chosen factory
 * makes the bare node, after which the entry's other members are applied to its name, slots and
 * properties. What one test registers stays registered for those that follow, and nothing can be
 * created before init.
 */
#include "KinetraTestSupport.h"

#include <Kinetra/impl/GenericNodeFactory.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/impl/VirtualNodeFactory.h>

#include <Lexica/InvalidStringException.h>

#include <algorithm>
#include <vector>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// Makes test nodes of one kind, refusing entries of another kind as the node kinds' factories do.
template <class Node>
class TestKindFactory : public AbstractNodeFactory
{
protected:
    // The entry is ignored here: the base class passes the type id already cut at the first colon
    // and the id already read, and applies the other members to the returned node afterwards.
    std::shared_ptr<INode> internalCreateNode(const std::string& type, const std::optional<UniString>& id,
                                              const Json&) const override
    {
        // A factory can be registered under an id that is not its node kind's, as "testTwice" is
        // below. The expected id in the message then tells which factory was asked.
        if (type != Node::NODE_TYPE_ID)
            KINETRA_THROW("Node type '" + type + "' is not of expected type '" + Node::NODE_TYPE_ID + "'.");
        return Node::create(id);
    }
};

using TestSourceNodeFactory = TestKindFactory<TestSourceNode>;
using TestSinkNodeFactory = TestKindFactory<TestSinkNode>;

// A multiplexer-like kind: "valueInputSlotCount" int inputs "value_0", ... and the type's suffix kept.
class TestMuxNode : public AtomicNode<TestMuxNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testMux";

    static std::shared_ptr<TestMuxNode> create(int count, std::string suffix)
    {
        return std::shared_ptr<TestMuxNode>(new TestMuxNode(count, std::move(suffix)));
    }
    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}

    const std::string suffix;

private:
    TestMuxNode(int count, std::string valueSuffix) : suffix(std::move(valueSuffix))
    {
        // A count of 2 gives value_0 and value_1; zero or a negative count gives a node without
        // input slots.
        for (int index = 0; index < count; ++index)
            addInputSlot(std::make_shared<InputSlot<int>>(), "value_" + std::to_string(index));
    }
};

// Reads the slot count and the suffix from the whole entry while creating the node, because the
// slots must exist before the base class applies members such as "I:value_1".
class TestMuxNodeFactory : public AbstractNodeFactory
{
public:
    // Without this the count would be taken for a property when the members are applied, and the
    // entry would fail as the testSink case with "valueInputSlotCount" does.
    TestMuxNodeFactory() { addIgnoredEntries({"valueInputSlotCount"}); }

protected:
    std::shared_ptr<INode> internalCreateNode(const std::string&, const std::optional<UniString>&,
                                              const Json& entry) const override
    {
        const std::string type = entry.at("type").get<std::string>();
        // The type parameter ends before the colon, so the suffix has to come from the entry. For
        // "testMux:int" colon is 7 and substr(8) gives "int"; "testMux:a:b" would keep "a:b".
        const auto colon = type.find(':');
        return TestMuxNode::create(entry.at("valueInputSlotCount").get<int>(),
                                   colon == std::string::npos ? std::string() : type.substr(colon + 1));
    }
};

// Its lookups give empty pointers for what it lacks, so the factory reports the member itself.
class TestLenientNode : public AtomicNode<TestLenientNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testLenient";

    static std::shared_ptr<TestLenientNode> create(const std::optional<UniString>& id)
    {
        return std::shared_ptr<TestLenientNode>(new TestLenientNode(id));
    }
    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}

    // The true makes a missing slot come back as an empty pointer where the inherited lookup
    // throws.
    std::shared_ptr<IInputSlot> inputSlot(const std::string& name) override { return searchInputSlot(name, true); }
    std::shared_ptr<IProperty> property(const std::string& name) override
    {
        // properties() returns the map by value, so one local copy serves both find and end. The
        // shared pointer returned keeps the property alive after the copy is gone.
        const auto properties = AbstractNode::properties();
        const auto found = properties.find(name);
        return found == properties.end() ? nullptr : found->second;
    }

private:
    explicit TestLenientNode(const std::optional<UniString>& id) : AtomicNode<TestLenientNode>(id)
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "value");
        addProperty(std::make_shared<Property<int>>(0), "count");
    }
};

using TestLenientNodeFactory = TestKindFactory<TestLenientNode>;

// The virtual test kind through a virtual-node factory, bound to the builder it was made for.
class TestVirtualNodeFactory : public VirtualNodeFactory
{
public:
    using VirtualNodeFactory::VirtualNodeFactory;

protected:
    // builder() gives the builder that the inherited constructor received, which ties the node to
    // the one passed to GenericNodeFactory::init.
    std::shared_ptr<INode> internalCreateNode(const std::string&, const std::optional<UniString>& id,
                                              const Json&) const override
    {
        return TestVirtualNode::create(builder(), id);
    }
};

// The same kind through a plain factory: its defaults stay on the virtual node.
class TestPlainVirtualNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string&, const std::optional<UniString>& id,
                                              const Json&) const override
    {
        return TestVirtualNode::create(nullptr, id);
    }
};

// A virtual-node factory that makes an atomic node.
class TestMisfitNodeFactory : public VirtualNodeFactory
{
public:
    using VirtualNodeFactory::VirtualNodeFactory;

protected:
    // The sink itself is created normally; the base class rejects it afterwards, when it finds
    // that the result is no virtual node.
    std::shared_ptr<INode> internalCreateNode(const std::string&, const std::optional<UniString>& id,
                                              const Json&) const override
    {
        return TestSinkNode::create(id);
    }
};

// RegistratorsRegisterInOrderOfConstruction checks this sequence, so inserting, removing or
// reordering a line means changing its expected list. Several ids in one registrator form a single
// registry entry.
KINETRA_NODE_FACTORY_REGISTRATOR(TestSourceNodeFactory, TestSourceNode::NODE_TYPE_ID)
KINETRA_NODE_FACTORY_REGISTRATOR(TestSinkNodeFactory, TestSinkNode::NODE_TYPE_ID)
KINETRA_NODE_FACTORY_REGISTRATOR(TestMuxNodeFactory, TestMuxNode::NODE_TYPE_ID)
KINETRA_NODE_FACTORY_REGISTRATOR(TestLenientNodeFactory, TestLenientNode::NODE_TYPE_ID)
KINETRA_NODE_FACTORY_REGISTRATOR(TestVirtualNodeFactory, "testVirtual", "testVirtualToo")
KINETRA_NODE_FACTORY_REGISTRATOR(TestPlainVirtualNodeFactory, "testVirtualPlain")
KINETRA_NODE_FACTORY_REGISTRATOR(TestMisfitNodeFactory, "testMisfit")

std::shared_ptr<GenericNodeFactory> initialisedFactory(const std::shared_ptr<IGraphBuilder>& builder = nullptr)
{
    auto factory = std::make_shared<GenericNodeFactory>();
    // init builds the factories from what is registered at that moment; later registrations stay
    // unknown to this instance until init runs again.
    factory->init(nullptr, builder);
    return factory;
}

// The JSON library's error of the given kind: its text after the "[json.exception....] " prefix.
template <class Error>
void expectJsonError(const std::function<void()>& action, const std::string& message, const std::string& what)
{
    // Failures are recorded, not thrown, so a loop over cases goes on. The Error handler has to
    // come before the std::exception one, because the JSON errors derive from it and would
    // otherwise count as unexpected.
    try {
        action();
        ADD_FAILURE() << what << ": nothing thrown";
    } catch (const Error& error) {
        // The prefix ends at the first "] " and the 2 skips those characters:
        // "[json.exception.type_error.302] type must be string, but is number" is compared from
        // "type must" on, without the error's number.
        const std::string text = error.what();
        EXPECT_EQ(text.substr(text.find("] ") + 2), message) << what;
    } catch (const std::exception& error) {
        ADD_FAILURE() << what << ": unexpected " << error.what();
    }
}

} // namespace

TEST(NodeFactoryTests, AnEntryComesBackEqualThroughItsOwnJson)
{
    const auto factory = initialisedFactory();
    // The members stand in the order in which a node writes them: type, id, name, properties, then
    // input slots by name. The dumps are compared as text below, so another order here would fail.
    const Json entry = Json::parse(R"({"type":"testSink","id":"0:7","name":"sink","label":true,
                                       "I:flag":false,"I:value":3})");
    const auto node = factory->createNode(entry);
    EXPECT_EQ(node->type(), "testSink");
    EXPECT_EQ(node->name(), "sink");
    ASSERT_TRUE(node->id().has_value());
    EXPECT_EQ(node->id()->toUtf8StdString(), "0:7");
    EXPECT_EQ(node->inputSlot("value")->defaultValueToJson(), 3);
    EXPECT_EQ(node->property("label")->toJson(), true);

    const Json written = entryOf(*node);
    EXPECT_EQ(written.dump(), entry.dump());
    const auto again = factory->createNode(written);
    EXPECT_TRUE(again->equals(*node));
    EXPECT_TRUE(node->equals(*again));
    EXPECT_EQ(entryOf(*again).dump(), written.dump());
}

// The mux kind shows that the suffix reaches the node. The source kind shows that it is no part of
// the id handed over, since that factory throws on anything but "testSource".
TEST(NodeFactoryTests, TheTypeBeforeItsFirstColonSelectsTheFactory)
{
    const auto factory = initialisedFactory();
    const auto mux = std::dynamic_pointer_cast<TestMuxNode>(
        factory->createNode(Json::parse(R"({"type":"testMux:int","valueInputSlotCount":2,"I:value_1":3})")));
    ASSERT_NE(mux, nullptr);
    EXPECT_EQ(mux->suffix, "int");
    EXPECT_EQ(mux->inputSlots().size(), 2u);
    // The entry does not mention value_0, so it stays without a default, which reads as JSON null
    // and not as 0.
    EXPECT_EQ(mux->inputSlot("value_0")->defaultValueToJson(), nullptr);
    EXPECT_EQ(mux->inputSlot("value_1")->defaultValueToJson(), 3);

    // The factory gets the type id alone, whatever follows the colon.
    for (const char* type : {"testSource", "testSource:", "testSource:vec2", "testSource:mat44:vec2"})
        EXPECT_EQ(factory->createNode(Json{{"type", type}})->type(), "testSource") << type;
}

// An entry that is no object or has no "type" is quoted whole as invalid, while an unknown type id
// is reported alone, without its suffix. Ids are matched exactly, so "TestSource" is not
// "testSource", and ":testSource" has an empty id before its colon.
TEST(NodeFactoryTests, EntriesThatCannotBeMadeGiveTheirMessages)
{
    const auto factory = initialisedFactory();
    // The spelling matters to the JSON library: braces around pairs that start with a string make
    // an object, Json::array forces an array, and parentheses keep a lone null or string as it is.
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json::array({1, 2}), "Invalid node json: [1,2]"},
        {Json::parse(R"({"id": "x y"})"), R"(Invalid node json: {"id":"x y"})"},
        {Json::object(), "Invalid node json: {}"},
        {Json(nullptr), "Invalid node json: null"},
        {Json("testSource"), "Invalid node json: \"testSource\""},
        {Json::parse("{\"name\": \"\u00e4\"}"), "Invalid node json: {\"name\":\"\u00e4\"}"},
        // Invalid UTF-8 is replaced in the message, never thrown on.
        {Json{{"name", "a\xff"}}, "Invalid node json: {\"name\":\"a\xef\xbf\xbd\"}"},
        {Json{{"type", "nowhere"}}, "No factory found for type 'nowhere' could not be created."},
        {Json{{"type", "nowhere:int:vec2"}}, "No factory found for type 'nowhere' could not be created."},
        {Json{{"type", ""}}, "No factory found for type '' could not be created."},
        {Json{{"type", ":testSource"}}, "No factory found for type '' could not be created."},
        {Json{{"type", "TestSource"}}, "No factory found for type 'TestSource' could not be created."},
    };
    for (const auto& [entry, message] : cases)
        expectThrowWithWarning([&] { factory->createNode(entry); }, message, "createNode");
}

// The missing init is reported ahead of any look at the entry: {} and [1,2], which an initialised
// factory calls invalid, give the same message as a proper entry.
TEST(NodeFactoryTests, NothingIsMadeBeforeInit)
{
    GenericNodeFactory factory;
    for (const Json& entry : {Json{{"type", "testSource"}}, Json::object(), Json::array({1, 2})})
        expectThrowWithWarning([&] { factory.createNode(entry); }, "GenericNodeFactory is not initialized",
                               "createNode");
}

TEST(NodeFactoryTests, MembersApplyInTheirOrderAndNoneIsIgnoredSilently)
{
    const auto factory = initialisedFactory();
    // Kept as text, so that the member order is in plain sight. In "I:nothing" the first two
    // characters mark an input slot and the rest is its name, so "I:" asks for a slot with an
    // empty name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type":"testSink","color":1})", "Property 'color' not found in anonymous node"},
        // The name is applied before the property that follows it...
        {R"({"type":"testSink","name":"n","color":1})", "Property 'color' not found in node 'n'"},
        // ...and not yet for one before it.
        {R"({"type":"testSink","color":1,"name":"n"})", "Property 'color' not found in anonymous node"},
        {R"({"type":"testSink","I:nothing":1})", "Input slot 'nothing' not found in anonymous node"},
        {R"({"type":"testSink","I:":1})", "Input slot '' not found in anonymous node"},
        // "I" alone and a lower-case prefix are property names.
        {R"({"type":"testSink","I":1})", "Property 'I' not found in anonymous node"},
        {R"({"type":"testSink","i:value":1})", "Property 'i:value' not found in anonymous node"},
        // Ignored entries belong to their own factory only.
        {R"({"type":"testSink","valueInputSlotCount":2})",
         "Property 'valueInputSlotCount' not found in anonymous node"},
        // Kinds whose lookups give empty pointers are reported by the factory.
        {R"({"type":"testLenient","I:other":1})", "Unknown input slot 'other'"},
        {R"({"type":"testLenient","I:value":1,"color":1})", "Unknown node property 'color'"},
    };
    for (const auto& [text, message] : cases)
        expectThrowWithWarning([&] { factory->createNode(Json::parse(text)); }, message);

    // The same kind accepts the names it has, so the failures above come from the missing names
    // and not from its own lookups.
    const auto lenient = factory->createNode(Json::parse(R"({"type":"testLenient","count":4,"I:value":2})"));
    EXPECT_EQ(lenient->property("count")->toJson(), 4);
    EXPECT_EQ(lenient->inputSlot("value")->defaultValueToJson(), 2);
}

// A value of the wrong JSON type lets the JSON library's type_error through, while a number that
// does not fit ends in an exception that is logged as a warning too.
TEST(NodeFactoryTests, BadMemberValuesFailWithTheReadersErrors)
{
    const auto factory = initialisedFactory();
    using TypeError = Json::type_error;
    // Nothing is converted between JSON types: the text "3" is no number and 1 is no boolean. A
    // null name or type is refused and does not count as absent.
    const std::vector<std::pair<Json, std::string>> typeErrors = {
        {Json{{"type", 5}}, "type must be string, but is number"},
        {Json{{"type", nullptr}}, "type must be string, but is null"},
        {Json{{"type", "testSink"}, {"name", 5}}, "type must be string, but is number"},
        {Json{{"type", "testSink"}, {"name", nullptr}}, "type must be string, but is null"},
        {Json{{"type", "testSink"}, {"id", 7}}, "type must be string, but is number"},
        {Json{{"type", "testSink"}, {"I:value", "3"}}, "type must be number, but is string"},
        {Json{{"type", "testSink"}, {"I:flag", 1}}, "type must be boolean, but is number"},
        {Json{{"type", "testSink"}, {"label", Json::object()}}, "type must be boolean, but is object"},
    };
    for (const auto& [entry, message] : typeErrors)
        expectJsonError<TypeError>([&] { factory->createNode(entry); }, message, entry.dump());
    // Built in place: copying a deep value recurses as deep as it nests.
    for (const auto& [member, message] : {std::pair<std::string, std::string>{"I:value", "type must be number, but is array"},
                                          {"label", "type must be boolean, but is array"}}) {
        Json entry = Json{{"type", "testSink"}};
        // The right-hand side is a temporary and is moved in. The label passed on below is the
        // member's name and not a dump, which would recurse through all 10000 levels.
        entry[member] = nestedJson(10000);
        expectJsonError<TypeError>([&] { factory->createNode(entry); }, message, member);
    }

    // 4294967296 is 2 to the 32nd: cut down to a 32-bit int it would become a plausible 0, so the
    // range has to be checked before narrowing. Slot defaults and properties share the message.
    const std::vector<std::pair<Json, std::string>> outOfRange = {
        {Json{{"type", "testSink"}, {"I:value", 1e300}}, "Number '1e+300' is outside the int range"},
        {Json{{"type", "testSource"}, {"start", -1e300}}, "Number '-1e+300' is outside the int range"},
        {Json{{"type", "testSource"}, {"start", 4294967296LL}}, "Number '4294967296' is outside the int range"},
    };
    for (const auto& [entry, message] : outOfRange)
        expectThrowWithWarning([&] { factory->createNode(entry); }, message);

    // An id that is not UTF-8 cannot become a node id.
    EXPECT_THROW(factory->createNode(Json{{"type", "testSink"}, {"id", "a\xff"}}), InvalidStringException);
    // A name is kept as its bytes; the entry it writes is dumped with replacement.
    const auto named = factory->createNode(Json{{"type", "testSink"}, {"name", "a\xff"}});
    EXPECT_EQ(named->name(), "a\xff");
}

// Writing JSON recurses with its depth, so beyond 256 levels the message names just the outermost
// kind. nestedJson(n) gives n arrays around a 1.
TEST(NodeFactoryTests, DeeplyNestedEntriesAreDescribedNotWritten)
{
    const auto factory = initialisedFactory();
    expectThrowWithWarning([&] { factory->createNode(nestedJson(10000)); },
                           "Invalid node json: (array nested more than 256 levels deep)");
    Json deepObject = Json::object();
    deepObject["items"] = nestedJson(10000);
    expectThrowWithWarning([&] { factory->createNode(deepObject); },
                           "Invalid node json: (object nested more than 256 levels deep)");
    // Up to the limit the entry is written as it is.
    expectThrowWithWarning([&] { factory->createNode(nestedJson(255)); },
                           "Invalid node json: " + std::string(255, '[') + "1" + std::string(255, ']'));
    // The limit itself is still written out; 257 is the smallest depth that is described instead.
    expectThrowWithWarning([&] { factory->createNode(nestedJson(256)); },
                           "Invalid node json: " + std::string(256, '[') + "1" + std::string(256, ']'));
    expectThrowWithWarning([&] { factory->createNode(nestedJson(257)); },
                           "Invalid node json: (array nested more than 256 levels deep)");
}

// Without GenericNodeFactory in front, an array or a number runs into the JSON library's own error
// when "type" is looked up. A missing type and one of another kind are still caught by the factory
// itself, which also cuts the type at its colon.
TEST(NodeFactoryTests, AFactoryCalledDirectlyRefusesWhatIsNoNodeEntry)
{
    const TestSinkNodeFactory factory;
    expectJsonError<Json::type_error>([&] { factory.createNode(Json::array({1, 2})); },
                                      "cannot use operator[] with a string argument with array", "array");
    expectJsonError<Json::type_error>([&] { factory.createNode(Json(3)); },
                                      "cannot use operator[] with a string argument with number", "number");
    expectThrowWithWarning([&] { factory.createNode(Json{{"id", "1"}}); }, R"(Invalid node json: {"id":"1"})",
                           "createNode");
    expectThrowWithWarning([&] { factory.createNode(Json{{"type", "testSource:int"}}); },
                           "Node type 'testSource' is not of expected type 'testSink'.");
}

// One virtual kind is made by two factories to show where the hand-over happens: the virtual-node
// factory passes slot defaults on to the inner node, while the plain one leaves the inner slot
// without a default.
TEST(NodeFactoryTests, OnlyVirtualNodeFactoriesHandTheirDefaultsOn)
{
    const auto builder = std::make_shared<StubGraphBuilder>();
    const auto factory = initialisedFactory(builder);
    const Json entry = Json::parse(R"({"type":"testVirtual","id":"v","I:in":5})");

    const auto synced = std::dynamic_pointer_cast<TestVirtualNode>(factory->createNode(entry));
    ASSERT_NE(synced, nullptr);
    EXPECT_EQ(synced->inner()->inputSlot("in")->defaultValueToJson(), 5);
    // The virtual-node factory was made for the builder given to init.
    EXPECT_EQ(synced->builder(), builder);

    Json plainEntry = entry;
    plainEntry["type"] = "testVirtualPlain";
    const auto plain = std::dynamic_pointer_cast<TestVirtualNode>(factory->createNode(plainEntry));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->inputSlot("in")->defaultValueToJson(), 5);
    EXPECT_EQ(plain->inner()->inputSlot("in")->defaultValueToJson(), nullptr);

    expectThrowWithWarning([&] { factory->createNode(Json{{"type", "testMisfit"}}); },
                           "Node of type 'testSink' made by a virtual node factory is no virtual node", "createNode");
}

TEST(NodeFactoryRegistryTests, InitMakesOneFactoryPerEntryAndTheLastRegistrationWins)
{
    struct Counter
    {
        int calls = 0;
    };
    // Static because the registered makers stay in the registry after the test ends and count on
    // later inits too; a local would be gone by then.
    static Counter sharedIds;
    // A repeated run in the same process finds its entries still there. Registering them again
    // would raise the count by 2 per init instead of 1.
    static bool registered = false;
    if (!registered) {
        registered = true;
        NodeFactoryRegistry& registry = NodeFactoryRegistry::instance();
        // Both factories refuse the id "testTwice", so the expected type in the message shows the
        // winner: 'testSink' means that the later entry replaced this one.
        registry.registerFactory({"testTwice"}, &NodeFactoryRegistry::makeFactory<TestSourceNodeFactory>);
        registry.registerFactory({"testTwice"}, [](const auto&, const auto&) -> std::shared_ptr<INodeFactory> {
            return std::make_shared<TestKindFactory<TestSinkNode>>();
        });
        // Two ids share one maker, which runs once per init and whose factory serves both.
        registry.registerFactory({"testOne", "testOther"},
                                 [](const auto&, const auto&) -> std::shared_ptr<INodeFactory> {
                                     ++sharedIds.calls;
                                     return std::make_shared<TestSinkNodeFactory>();
                                 });
        // Registered while init walks the list: seen by the next init only.
        registry.registerFactory({"testRegistering"}, [](const auto&, const auto&) -> std::shared_ptr<INodeFactory> {
            // The flag adds the late entry once per process; without it each init would append
            // another.
            static bool done = false;
            if (!done) {
                done = true;
                NodeFactoryRegistry::instance().registerFactory(
                    {"testLate"}, &NodeFactoryRegistry::makeFactory<TestSinkNodeFactory>);
            }
            return std::make_shared<TestSinkNodeFactory>();
        });
    }

    const std::size_t before = NodeFactoryRegistry::instance().entries().size();
    const int callsBefore = sharedIds.calls;
    GenericNodeFactory factory;
    factory.init(nullptr, nullptr);
    EXPECT_EQ(sharedIds.calls, callsBefore + 1);

    // The second entry for "testTwice" makes sinks, and its factory refuses a source's type.
    expectThrowWithWarning([&] { factory.createNode(Json{{"type", "testTwice"}}); },
                           "Node type 'testTwice' is not of expected type 'testSink'.");
    for (const char* type : {"testOne", "testOther"})
        expectThrowWithWarning([&] { factory.createNode(Json{{"type", type}}); },
                               std::string("Node type '") + type + "' is not of expected type 'testSink'.");

    // True when this very init registered "testLate". On a repeated run the first init already
    // knows it, so the "No factory found" check would not hold and is skipped.
    const bool lateWasNew = NodeFactoryRegistry::instance().entries().size() > before;
    if (lateWasNew)
        expectThrowWithWarning([&] { factory.createNode(Json{{"type", "testLate"}}); },
                               "No factory found for type 'testLate' could not be created.");
    // A second init makes new factories and sees what was registered meanwhile.
    factory.init(nullptr, nullptr);
    EXPECT_EQ(sharedIds.calls, callsBefore + 2);
    EXPECT_EQ(factory.createNode(Json{{"type", "testSink"}})->type(), "testSink");
    expectThrowWithWarning([&] { factory.createNode(Json{{"type", "testLate"}}); },
                           "Node type 'testLate' is not of expected type 'testSink'.");
}

// Static objects in one source file are constructed in the order of their definition, but the
// order between source files is unspecified. The test therefore searches for its first entry and
// compares the block from there on.
TEST(NodeFactoryRegistryTests, RegistratorsRegisterInOrderOfConstruction)
{
    std::vector<std::vector<std::string>> ids;
    for (const auto& entry : NodeFactoryRegistry::instance().entries())
        ids.push_back(entry.typeIds);
    const std::vector<std::vector<std::string>> expected = {
        {"testSource"}, {"testSink"}, {"testMux"}, {"testLenient"}, {"testVirtual", "testVirtualToo"},
        {"testVirtualPlain"}, {"testMisfit"}};
    const auto first = std::find(ids.begin(), ids.end(), expected.front());
    ASSERT_NE(first, ids.end());
    // Guards the next line, which would step past the end of ids if the block were cut short.
    ASSERT_GE(static_cast<std::size_t>(ids.end() - first), expected.size());
    EXPECT_EQ(std::vector<std::vector<std::string>>(first, first + static_cast<long>(expected.size())), expected);
}
