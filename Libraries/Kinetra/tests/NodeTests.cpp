/*
 * Checks what nodes have in common: registering and finding slots and properties, equality, the
 * differences between atomic, system and virtual nodes, exception texts, and the JSON entry a node
 * writes. The bare kinds at the top start without slots or properties, so a test controls what
 * such a node holds. Lookups go through search operations that throw with a logged warning or,
 * when a missing name is allowed, return an empty pointer. The last tests cover the text form of
 * slot paths and of end points, which are built from persistent IDs.
 */
#include "KinetraTestSupport.h"

#include <Kinetra/graphCreation/IGraphBuilder.h>
#include <Kinetra/impl/Utils.h>

#include <Core/NotImplementedException.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// A property that holds any JSON value, to write null, {} and [] into a node entry.
class JsonHoldingProperty : public IProperty
{
public:
    explicit JsonHoldingProperty(Json value) : m_value(std::move(value)) {}
    // A property of another class makes the cast give null, and the answer is then false whatever
    // JSON it holds.
    bool equals(const IProperty& other) const override
    {
        const auto* property = dynamic_cast<const JsonHoldingProperty*>(&other);
        return property && property->m_value == m_value;
    }
    void fromJson(const Json& value) override { m_value = value; }
    Json toJson() const override { return m_value; }

private:
    Json m_value;
};

// A node kind whose slots and properties a test registers itself.
class OpenNode : public AtomicNode<OpenNode>
{
public:
    static std::shared_ptr<OpenNode> create(std::optional<UniString> id = std::nullopt)
    {
        return std::shared_ptr<OpenNode>(new OpenNode(std::move(id)));
    }
    // OtherOpenNode and ForeignNode answer with the same text, so a comparison by type name could
    // not tell the three apart.
    std::string type() const override { return "open"; }
    void process() override {}

private:
    using AtomicNode<OpenNode>::AtomicNode;
};

// A second kind with the same (empty) make-up as OpenNode.
class OtherOpenNode : public AtomicNode<OtherOpenNode>
{
public:
    static std::shared_ptr<OtherOpenNode> create() { return std::shared_ptr<OtherOpenNode>(new OtherOpenNode()); }
    std::string type() const override { return "open"; }
    void process() override {}

private:
    OtherOpenNode() = default;
};

// An INode that is no AbstractNode.
class ForeignNode : public INode
{
public:
    // Claims equality with anything, so the false expected in the equality test has to be found by
    // the node on the other side, which cannot just turn the question round.
    bool equals(const INode&) const override { return true; }
    std::string type() const override { return "open"; }
    // Returned by reference, so something must stand behind it as long as the node lives; the two
    // members at the end do that and stay empty, as the setter drops its argument.
    const std::optional<std::string>& name() const override { return m_name; }
    void setName(const std::optional<std::string>&) override {}
    const std::optional<UniString>& id() const override { return m_id; }
    void setGraph(const std::shared_ptr<BehaviorGraph>&) override {}
    std::shared_ptr<BehaviorGraph> graph() override { return nullptr; }
    void connect(const std::shared_ptr<Connection>&, const std::string&) override {}
    std::shared_ptr<IInputSlot> inputSlot(const std::string&) override { return nullptr; }
    std::shared_ptr<const IInputSlot> inputSlot(const std::string&) const override { return nullptr; }
    std::map<std::string, std::shared_ptr<IInputSlot>> inputSlots() const override { return {}; }
    void connect(const std::shared_ptr<Connection>&, const SlotPath&) override {}
    void disconnectOutgoing(const std::shared_ptr<Connection>&) override {}
    void disconnectIncoming(const std::shared_ptr<Connection>&) override {}
    std::shared_ptr<IOutputSlot> outputSlot(const SlotPath&) override { return nullptr; }
    std::shared_ptr<const IOutputSlot> outputSlot(const SlotPath&) const override { return nullptr; }
    std::map<std::string, std::shared_ptr<IProperty>> properties() const override { return {}; }
    std::shared_ptr<IProperty> property(const std::string&) override { return nullptr; }
    std::shared_ptr<const IProperty> property(const std::string&) const override { return nullptr; }
    bool isAtomic() const override { return true; }
    bool isSystemNode() const override { return false; }
    std::optional<UniString> persistentID() const override { return std::nullopt; }
    void setPersistentID(const UniString&) override {}
    bool isDependent() const override { return false; }
    std::vector<std::shared_ptr<INode>> dependentNodes() override { return {}; }
    bool resolve() override { return true; }
    std::size_t incomingNonBreakerConnectionsCount() const override { return 0; }
    std::vector<std::shared_ptr<Connection>> outgoingConnections() override { return {}; }
    std::vector<std::shared_ptr<const Connection>> outgoingConnections() const override { return {}; }
    void process() override {}

private:
    std::optional<std::string> m_name;
    std::optional<UniString> m_id;
};

} // namespace

// Inputs, outputs and properties have separate name spaces, so "x" serves all three without a
// clash. Within each, a second registration is ignored without an exception or a log entry.
TEST(NodeRegistrationTests, AFirstRegistrationUnderANameStays)
{
    const auto node = OpenNode::create();
    const auto firstInput = std::make_shared<InputSlot<int>>();
    const auto firstOutput = OutputSlot<int>::create(true);
    const auto firstProperty = std::make_shared<Property<int>>(1);
    node->addInputSlot(firstInput, "x");
    node->addOutputSlot(firstOutput, "x");
    node->addProperty(firstProperty, "x");

    LogCapture log;
    // The second round uses new objects, of bool where the first had int, so a replacement would
    // show in the pointer comparisons below.
    node->addInputSlot(std::make_shared<InputSlot<bool>>(), "x");
    node->addOutputSlot(OutputSlot<bool>::create(true), "x");
    node->addProperty(std::make_shared<Property<bool>>(true), "x");
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(node->inputSlot("x"), firstInput);
    EXPECT_EQ(node->outputSlot(SlotPath{"x"}), firstOutput);
    EXPECT_EQ(node->property("x"), firstProperty);
    EXPECT_EQ(node->inputSlots().size(), 1u);
    EXPECT_EQ(node->outputSlots().size(), 1u);
    EXPECT_EQ(node->properties().size(), 1u);
}

// In the null cases the name is empty as well, yet the message speaks of the pointer, which fixes
// the order of the two checks. Nothing may be left registered after a refusal.
TEST(NodeRegistrationTests, EmptyPointersAndNamesAreRefusedPointerFirst)
{
    const auto node = OpenNode::create();
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { node->addInputSlot(nullptr, ""); }, "invalid slot"},
        {[&] { node->addInputSlot(std::make_shared<InputSlot<int>>(), ""); }, "invalid slot id"},
        {[&] { node->addOutputSlot(nullptr, ""); }, "invalid slot"},
        {[&] { node->addOutputSlot(OutputSlot<int>::create(true), ""); }, "invalid slot id"},
        {[&] { node->addProperty(nullptr, ""); }, "invalid property"},
        {[&] { node->addProperty(std::make_shared<Property<int>>(0), ""); }, "invalid property id"},
    };
    for (const auto& [action, message] : cases)
        expectThrowWithWarning(action, message);
    EXPECT_TRUE(node->inputSlots().empty());
    EXPECT_TRUE(node->outputSlots().empty());
    EXPECT_TRUE(node->properties().empty());
}

TEST(NodeLookupTests, MissingSlotsAndPropertiesNameTheNode)
{
    const auto anonymous = TestSinkNode::create();
    const auto named = TestSourceNode::create();
    named->setName("n");
    // The pointer to const selects the const overloads, which have to report the same texts.
    const std::shared_ptr<const INode> readOnly = named;
    // The search calls pass true to allow a missing slot and still throw: an empty path, and an
    // unknown sub slot below the existing "value", are errors even then. {"a", "b"} fails at its
    // first part and is quoted joined, as 'a:b'.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { anonymous->inputSlot("x"); }, "Input slot 'x' not found in anonymous node"},
        {[&] { named->inputSlot("x"); }, "Input slot 'x' not found in node 'n'"},
        {[&] { readOnly->inputSlot("x"); }, "Input slot 'x' not found in node 'n'"},
        {[&] { named->outputSlot(SlotPath{"a", "b"}); }, "Output slot 'a:b' not found in node 'n'"},
        {[&] { readOnly->outputSlot(SlotPath{"a"}); }, "Output slot 'a' not found in node 'n'"},
        {[&] { anonymous->outputSlot(SlotPath{"a"}); }, "Output slot 'a' not found in anonymous node"},
        {[&] { named->outputSlot(SlotPath{}); }, "Invalid output slot id"},
        {[&] { named->searchOutputSlot({}, true); }, "Invalid output slot id"},
        {[&] { named->outputSlot(SlotPath{"value", "b"}); }, "No sub slot found for 'b'"},
        {[&] { named->searchOutputSlot({"value", "b"}, true); }, "No sub slot found for 'b'"},
        {[&] { named->property("x"); }, "Property 'x' not found in node 'n'"},
        {[&] { anonymous->property("x"); }, "Property 'x' not found in anonymous node"},
    };
    for (const auto& [action, message] : cases)
        expectThrowWithWarning(action, message);
}

// The bracketed part of a warning names the operation that threw. It is the search operation and
// not the lookup called here, so a lookup that threw by itself would break this test.
TEST(NodeLookupTests, LookupFailuresAreReportedFromTheSearchOperations)
{
    const auto node = TestSinkNode::create();
    LogCapture log;
    EXPECT_THROW(node->inputSlot("x"), KinetraException);
    EXPECT_THROW(node->outputSlot(SlotPath{"x"}), KinetraException);
    EXPECT_THROW(node->property("x"), KinetraException);
    const auto warnings = log.warnings();
    // Stops on a wrong count, since the lines below index three warnings, in the order of the
    // calls.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("[searchInputSlot] "), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("[searchOutputSlot] "), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("[searchProperty] "), std::string::npos) << warnings[2];
}

TEST(NodeLookupTests, AllowingMissingSlotsGivesEmptyPointersSilently)
{
    const auto node = TestSourceNode::create();
    LogCapture log;
    EXPECT_EQ(node->searchInputSlot("x", true), nullptr);
    // The first part is missing already, so the result is empty. With {"value", "b"} above, the
    // first part exists and the same kind of call throws.
    EXPECT_EQ(node->searchOutputSlot({"x", "y"}, true), nullptr);
    EXPECT_TRUE(log.entries().empty());
    // A full path ends at the same object as walking down one sub slot at a time.
    EXPECT_EQ(node->searchOutputSlot({"flag", "not", "int"}, true),
              node->outputSlot(SlotPath{"flag"})->subSlot("not")->subSlot("int"));
}

// Persistent ID, graph and connections do not count for equality; name, id, slot defaults,
// property values and the number of slots do. Apart from the foreign node, each unequal case
// differs from the reference in one point.
TEST(NodeEqualityTests, NodesCompareByKindNamesIdsSlotsAndProperties)
{
    // Makes a fresh node per call, so that a change in one case cannot reach the reference or
    // another case.
    const auto base = [] {
        auto node = TestSinkNode::create(UniString("7"));
        node->setName("sink");
        node->inputSlot("value")->setDefaultValue(3);
        return node;
    };
    const auto reference = base();
    // Holds the graph beyond its lambda, so that the node still sits in a living graph when it is
    // compared. A shared_ptr<void> can own any type and still destroys it correctly.
    std::vector<std::shared_ptr<void>> keepAlive;
    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<INode>()> make;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"same make-up", base, true},
        {"other persistent ID",
         [&] {
             auto node = base();
             node->setPersistentID(UniString("N:4"));
             return node;
         },
         true},
        {"in a graph, connected",
         [&] {
             auto node = base();
             auto graph = std::make_shared<BehaviorGraph>();
             auto source = TestSourceNode::create();
             graph->addNode(node);
             graph->addNode(source);
             graph->addConnection(source, {"value"}, node, "value", false);
             keepAlive.push_back(graph);
             return node;
         },
         true},
        {"other name",
         [&] {
             auto node = base();
             node->setName("other");
             return node;
         },
         false},
        {"no name",
         [&] {
             auto node = base();
             node->setName(std::nullopt);
             return node;
         },
         false},
        {"other id",
         [&] {
             auto node = TestSinkNode::create(UniString("8"));
             node->setName("sink");
             node->inputSlot("value")->setDefaultValue(3);
             return node;
         },
         false},
        {"no id",
         [&] {
             auto node = TestSinkNode::create();
             node->setName("sink");
             node->inputSlot("value")->setDefaultValue(3);
             return node;
         },
         false},
        {"other default",
         [&] {
             auto node = base();
             node->inputSlot("value")->setDefaultValue(4);
             return node;
         },
         false},
        {"other property value",
         [&] {
             auto node = base();
             node->property("label")->fromJson(true);
             return node;
         },
         false},
        {"one slot more",
         [&] {
             auto node = base();
             node->addInputSlot(std::make_shared<InputSlot<int>>(), "more");
             return node;
         },
         false},
        {"a node that is no AbstractNode", [] { return std::make_shared<ForeignNode>(); }, false},
    };
    // The pointer from make lives until the end of the full expression, so the reference given to
    // equals stays valid during the call.
    for (const auto& [what, make, equal] : cases)
        EXPECT_EQ(reference->equals(*make()), equal) << what;
}

// Both kinds report the type "open" and are empty, so what separates them is their C++ class.
// Asking from both sides makes sure that neither accepts the other.
TEST(NodeEqualityTests, NodesOfDifferentKindsAreNeverEqual)
{
    EXPECT_TRUE(OpenNode::create()->equals(*OpenNode::create()));
    EXPECT_FALSE(OpenNode::create()->equals(*OtherOpenNode::create()));
    EXPECT_FALSE(OtherOpenNode::create()->equals(*OpenNode::create()));
}

TEST(NodeKindTests, KindsAnswerAtomicAndSystemQuestions)
{
    const std::shared_ptr<INode> atomic = TestSourceNode::create();
    const std::shared_ptr<INode> system = TestSystemNode::create();
    const std::shared_ptr<INode> virtualNode = TestVirtualNode::create();
    EXPECT_TRUE(atomic->isAtomic());
    EXPECT_FALSE(atomic->isSystemNode());
    EXPECT_TRUE(system->isAtomic());
    EXPECT_TRUE(system->isSystemNode());
    EXPECT_FALSE(virtualNode->isAtomic());
    EXPECT_FALSE(virtualNode->isSystemNode());
}

// A system node's persistent ID is its id with "S:" in front, and a refused change must leave it
// as it was. An atomic node starts without one and takes whatever was set last.
TEST(NodeKindTests, PersistentIDsOfSystemNodesAreFixed)
{
    const auto system = TestSystemNode::create();
    ASSERT_TRUE(system->id());
    EXPECT_EQ(system->id()->toUtf8StdString(), "testSystem");
    EXPECT_EQ(system->persistentID()->toUtf8StdString(), "S:testSystem");
    expectThrowWithWarning([&] { system->setPersistentID(UniString("N:0")); },
                           "Persistent ID of system nodes are const");
    EXPECT_EQ(system->persistentID()->toUtf8StdString(), "S:testSystem");

    const auto atomic = TestSourceNode::create();
    EXPECT_FALSE(atomic->persistentID());
    atomic->setPersistentID(UniString("N:1"));
    atomic->setPersistentID(UniString("N:2"));
    EXPECT_EQ(atomic->persistentID()->toUtf8StdString(), "N:2");
}

// The call ends in AbstractNode::process, and the expected text quotes that method's full
// signature, so renaming the method, its class or its namespaces changes the message.
TEST(NodeKindTests, VirtualNodesCannotBeProcessed)
{
    const auto node = TestVirtualNode::create();
    expectThrowWithWarning<NotImplementedException>(
        [&] { node->process(); }, "Not implemented: 'virtual void JXV::Kinetra::AbstractNode::process()'");
}

TEST(NodeKindTests, AVirtualNodeHoldsItsBuilderWeakly)
{
    auto builder = std::make_shared<StubGraphBuilder>();
    const auto node = TestVirtualNode::create(builder);
    EXPECT_EQ(node->builder(), builder);
    // Drops the last owner; the pointer compared in the line above was a temporary and is gone
    // already. A node that got no builder at all gives the same message.
    builder.reset();
    expectThrowWithWarning([&] { node->builder(); }, "Virtual node is missing GraphBuilder");
    expectThrowWithWarning([] { TestVirtualNode::create()->builder(); }, "Virtual node is missing GraphBuilder");
}

// A virtual node is an AbstractNode and a BehaviorGraph at once, and each base brings its own
// shared_from_this, so the call must be qualified with the base that is meant.
TEST(NodeKindTests, AVirtualNodeSharesItselfFromEitherSide)
{
    const auto node = TestVirtualNode::create();
    const std::shared_ptr<AbstractNode> asNode = node->MyEnableShared<AbstractNode>::shared_from_this();
    const std::shared_ptr<BehaviorGraph> asGraph = node->MyEnableShared<BehaviorGraph>::shared_from_this();
    // The two base parts can lie at different addresses within one object, so each pointer is
    // compared with the matching part.
    EXPECT_EQ(asNode.get(), static_cast<AbstractNode*>(node.get()));
    EXPECT_EQ(asGraph.get(), static_cast<BehaviorGraph*>(node.get()));
    // The owners are node, asNode and asGraph, all on one control block. The inner node's link to
    // its graph must not own it, or the count would be higher and the virtual node could not be
    // released.
    EXPECT_EQ(node.use_count(), 3);
    EXPECT_EQ(node->inner()->graph(), asGraph);

    // An object on the stack has no shared owner, so there is no ownership to share.
    BehaviorGraph unowned;
    EXPECT_THROW(unowned.shared_from_this(), std::bad_weak_ptr);
}

// An empty result and a node of another class are two different errors, each naming the requested
// type. The stub finds nodes by id, so "s" is there and "missing" is not.
TEST(NodeKindTests, TheTypedBuilderLookupChecksTheClass)
{
    const auto builder = std::make_shared<StubGraphBuilder>();
    const auto source = TestSourceNode::create(UniString("s"));
    builder->nodes["s"] = source;
    EXPECT_EQ(builder->getNode<TestSourceNode>("testSource", UniString("s")), source);
    expectThrowWithWarning([&] { builder->getNode<TestSourceNode>("testSource", UniString("missing")); },
                           "Factory for node type 'testSource' is registered but did not create a node");
    // Ends right before the name of the actual class, which the comparison leaves open.
    const std::string prefix = "Factory for node type 'testSink' is registered but did not return a node of the "
                               "requested type. Expected: 'JXV::Kinetra::Testing::TestSinkNode' - Actual: '";
    try {
        // The capture is destroyed while the exception leaves the block, before the handler runs.
        LogCapture log;
        builder->getNode<TestSinkNode>("testSink", UniString("s"));
        ADD_FAILURE() << "nothing thrown";
    } catch (const KinetraException& exception) {
        EXPECT_EQ(std::string(exception.what()).substr(0, prefix.size()), prefix);
        EXPECT_EQ(exception.functionName(), "getNode");
    }
}

TEST(NodeExceptionTests, MessagesKeepTheirUtf8Text)
{
    const KinetraException fromText(UniString("Knoten \u201eA\u201c fehlt"));
    EXPECT_STREQ(fromText.what(), "Knoten \u201eA\u201c fehlt");
    const NotImplementedException notImplemented("void f()");
    EXPECT_STREQ(notImplemented.what(), "Not implemented: 'void f()'");
    // Code that catches the base class must see the full derived text as well.
    const BaseException& base = notImplemented;
    EXPECT_STREQ(base.what(), "Not implemented: 'void f()'");
}

// The dumps are compared as text, so a change in member order or value format shows up as well as
// a wrong value. The array has to keep the file's order: bare, full, system.
TEST(NodeJsonTests, NodeEntriesMatchTheGoldenFile)
{
    std::ifstream file(KINETRA_TEST_DATA_DIR "/NodeEntries.json");
    ASSERT_TRUE(file) << "golden file missing";
    const Json golden = Json::parse(file);

    const auto bare = OpenNode::create();

    const auto full = OpenNode::create(UniString("0:2"));
    full->setName("Item: visibilityFlag");
    // Registered out of name order; the entry lists them by name.
    full->addProperty(std::make_shared<JsonHoldingProperty>(Json::object()), "zEmptyObject");
    // Several of these values are easily mistaken for absent: 0, false, an empty list, an empty
    // object and an optional that holds nothing.
    full->addProperty(std::make_shared<Property<int>>(0), "min");
    full->addProperty(std::make_shared<JsonHoldingProperty>(Json::array()), "emptyList");
    full->addProperty(std::make_shared<Property<bool>>(false), "loop");
    full->addProperty(std::make_shared<JsonHoldingProperty>(Json("")), "caption");
    full->addProperty(std::make_shared<Property<std::optional<int>>>(), "unset");
    full->addInputSlot(std::make_shared<InputSlot<int>>(), "value_1");
    full->addInputSlot(std::make_shared<InputSlot<bool>>(), "active");
    full->addInputSlot(std::make_shared<InputSlot<int>>(), "value_0");
    full->addInputSlot(std::make_shared<AllInputSlot<bool>>(), "input");
    // value_1 gets the default 0 while value_0 and input get none, so a zero default and a missing
    // one both take part in the comparison.
    full->inputSlot("value_1")->setDefaultValue(0);
    full->inputSlot("active")->setDefaultValue(true);
    full->addOutputSlot(OutputSlot<int>::create(true), "result");
    full->setPersistentID(UniString("N:3"));

    const auto system = TestSystemNode::create();

    const Json written = Json::array({entryOf(*bare), entryOf(*full), entryOf(*system)});
    EXPECT_EQ(written.dump(), golden.dump());
}

// to_json writes into the object it is given. "name" is there already, so its value changes to
// "new" in first place; "extra" is left alone; "type" and "start" are added at the end. The source
// has no id, and no key is written for it.
TEST(NodeJsonTests, APresentKeyKeepsItsPlace)
{
    Json entry = Json::object({{"name", "old"}, {"extra", 1}});
    const auto node = TestSourceNode::create();
    node->setName("new");
    to_json(entry, *node);
    EXPECT_EQ(entry.dump(), R"({"name":"new","extra":1,"type":"testSource","start":0})");
}

// Leading empty parts vanish, as no colon is put in while the text is still empty: {"", "", "x"}
// gives "x". Later ones count: {"x", "", "y"} gives "x::y" and {"x", ""} gives "x:". Different
// lists can therefore give the same text.
TEST(UtilsTests, ListsOfTextsJoinWithColons)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, ""},
        {{"x"}, "x"},
        {{"trans", "x"}, "trans:x"},
        {{"", "x"}, "x"},
        {{"", "", "x"}, "x"},
        {{"x", "", "y"}, "x::y"},
        {{"x", ""}, "x:"},
    };
    for (const auto& [texts, joined] : cases)
        EXPECT_EQ(Utils::to_string(texts), joined);
}

// The text is the persistent ID, a colon, and the slot name or joined path. The ID is a
// precondition, and the call throws without one; a system node has its own from the start.
TEST(UtilsTests, EndPointsNameNodesByPersistentID)
{
    const auto node = TestSourceNode::create();
    expectThrowWithWarning([&] { Utils::to_string(*node, std::string("value")); },
                           "Node of type 'testSource' has no persistent ID");
    node->setPersistentID(UniString("N:12"));
    EXPECT_EQ(Utils::to_string(*node, std::string("value")), "N:12:value");
    EXPECT_EQ(Utils::to_string(*node, SlotPath{"flag", "not", "int"}), "N:12:flag:not:int");
    EXPECT_EQ(Utils::to_string(*TestSystemNode::create(), std::string("x")), "S:testSystem:x");
}
