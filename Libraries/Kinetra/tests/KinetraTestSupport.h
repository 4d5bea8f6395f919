#pragma once

// Test-only node kinds and helpers shared by the behaviour engine's tests.

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/Connection.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/graphCreation/IGraphBuilder.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/impl/SystemNode.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/impl/VirtualNode.h>

#include <Core/LogCapture.h>
#include <Core/NotImplementedException.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra::Testing {

// Outputs "value" (int) and "flag" (bool); process writes the property "start" and whether it is
// non-zero.
class TestSourceNode : public AtomicNode<TestSourceNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testSource";

    static std::shared_ptr<TestSourceNode> create(std::optional<UniString> id = std::nullopt)
    {
        return std::shared_ptr<TestSourceNode>(new TestSourceNode(std::move(id)));
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override
    {
        outputSlot<int>({"value"})->setValue(m_start->value());
        outputSlot<bool>({"flag"})->setValue(m_start->value() != 0);
        ++processCount;
    }

    void setStart(int start) { m_start->setValue(start); }

    int processCount = 0;

private:
    explicit TestSourceNode(std::optional<UniString> id) : AtomicNode<TestSourceNode>(std::move(id))
    {
        addOutputSlot(OutputSlot<int>::create(true), "value");
        addOutputSlot(OutputSlot<bool>::create(true), "flag");
        addProperty(m_start, "start");
    }

    std::shared_ptr<Property<int>> m_start = std::make_shared<Property<int>>(0);
};

// Inputs "value" (int), "flag" (bool) and "all" (all-input bool); property "label" (bool).
class TestSinkNode : public AtomicNode<TestSinkNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testSink";

    static std::shared_ptr<TestSinkNode> create(std::optional<UniString> id = std::nullopt)
    {
        return std::shared_ptr<TestSinkNode>(new TestSinkNode(std::move(id)));
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}

private:
    explicit TestSinkNode(std::optional<UniString> id) : AtomicNode<TestSinkNode>(std::move(id))
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "value");
        addInputSlot(std::make_shared<InputSlot<bool>>(), "flag");
        addInputSlot(std::make_shared<AllInputSlot<bool>>(), "all");
        addProperty(std::make_shared<Property<bool>>(false), "label");
    }
};

// Input "in" and output "out" (both int): process copies the one to the other.
class TestForwardNode : public AtomicNode<TestForwardNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testForward";

    static std::shared_ptr<TestForwardNode> create(std::optional<UniString> id = std::nullopt)
    {
        return std::shared_ptr<TestForwardNode>(new TestForwardNode(std::move(id)));
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override { outputSlot<int>({"out"})->setValue(inputSlot<int>("in")->value()); }

private:
    explicit TestForwardNode(std::optional<UniString> id) : AtomicNode<TestForwardNode>(std::move(id))
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "in");
        addOutputSlot(OutputSlot<int>::create(true), "out");
    }
};

// A system node kind, as the camera is one.
class TestSystemNode : public SystemNode<TestSystemNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testSystem";

    static std::shared_ptr<TestSystemNode> create()
    {
        return std::shared_ptr<TestSystemNode>(new TestSystemNode());
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}

private:
    TestSystemNode() : SystemNode<TestSystemNode>(UniString(NODE_TYPE_ID.c_str())) {}
};

// A virtual node over one inner testForward node: connections on "in" and "out" attach here first and
// are then forwarded to the inner node's slots of the same names. It also offers an input "other"
// that the inner node lacks, so forwarding it fails after this node attached itself.
class TestVirtualNode : public VirtualNode
{
public:
    static inline const std::string NODE_TYPE_ID = "testVirtual";

    static std::shared_ptr<TestVirtualNode> create(const std::shared_ptr<IGraphBuilder>& builder = nullptr,
                                                   std::optional<UniString> id = std::nullopt,
                                                   std::optional<UniString> innerId = std::nullopt)
    {
        auto node = std::shared_ptr<TestVirtualNode>(new TestVirtualNode(builder, std::move(id)));
        node->m_inner = TestForwardNode::create(std::move(innerId));
        node->m_inner->setName("inner");
        node->addNode(node->m_inner);
        return node;
    }

    std::string type() const override { return NODE_TYPE_ID; }
    bool internalEquals(const INode& other) const override
    {
        return dynamic_cast<const TestVirtualNode*>(&other) != nullptr;
    }
    void syncInputSlotDefaultValues() override
    {
        // An unset default (null) leaves the inner input as it is.
        const Json value = AbstractNode::inputSlot("in")->defaultValueToJson();
        if (!value.is_null())
            m_inner->inputSlot("in")->setDefaultValue(value);
    }

    void connect(const std::shared_ptr<Connection>& connection, const std::string& inputSlotName) override
    {
        AbstractNode::connect(connection, inputSlotName);
        m_inner->connect(connection, inputSlotName);
    }
    void connect(const std::shared_ptr<Connection>& connection, const SlotPath& outputSlotPath) override
    {
        AbstractNode::connect(connection, outputSlotPath);
        m_inner->connect(connection, outputSlotPath);
    }

    const std::shared_ptr<TestForwardNode>& inner() const { return m_inner; }

private:
    TestVirtualNode(const std::shared_ptr<IGraphBuilder>& builder, std::optional<UniString> id)
        : VirtualNode(builder, std::move(id))
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "in");
        addInputSlot(std::make_shared<InputSlot<int>>(), "other");
        addOutputSlot(OutputSlot<int>::create(true), "out");
    }

    std::shared_ptr<TestForwardNode> m_inner;
};

// A builder that hands out the nodes a test put under their ids.
class StubGraphBuilder : public IGraphBuilder
{
public:
    using IGraphBuilder::getNode;
    std::shared_ptr<INode> getNode(const std::string&, const std::optional<UniString>& id) const override
    {
        const auto found = nodes.find(id ? id->toUtf8StdString() : std::string());
        return found == nodes.end() ? nullptr : found->second;
    }
    std::shared_ptr<BehaviorGraph> buildGraph() override { return nullptr; }
    void addGraph(const Json&) override {}

    std::map<std::string, std::shared_ptr<INode>> nodes;
};

// A graph holding the nodes, in order.
inline std::shared_ptr<BehaviorGraph> graphOf(const std::vector<std::shared_ptr<INode>>& nodes)
{
    auto graph = std::make_shared<BehaviorGraph>();
    for (const auto& node : nodes)
        graph->addNode(node);
    return graph;
}

// The node entry a node writes.
inline Json entryOf(const INode& node)
{
    Json entry;
    to_json(entry, node);
    return entry;
}

// Attaches a connection by hand, source side then target side, as the graph does.
inline std::shared_ptr<Connection> attach(const std::shared_ptr<INode>& source, const SlotPath& path,
                                          const std::shared_ptr<INode>& target, const std::string& name)
{
    auto connection = std::make_shared<Connection>();
    source->connect(connection, path);
    target->connect(connection, name);
    return connection;
}

// A number inside depth nested arrays. Built afresh wherever it is used: copying it would recurse as
// deep as it nests.
inline Json nestedJson(int depth)
{
    Json value = 1;
    for (int level = 0; level < depth; ++level) {
        Json wrapped = Json::array();
        wrapped.push_back(std::move(value));
        value = std::move(wrapped);
    }
    return value;
}

// Runs action, expects a KinetraException with exactly message and exactly one warning: the
// throw-site warning ending in "Exception thrown! " + message. A function given must be the one
// recorded.
template <class Exception = KinetraException>
void expectThrowWithWarning(const std::function<void()>& action, const std::string& message,
                            const std::string& function = {})
{
    LogCapture log;
    try {
        action();
        ADD_FAILURE() << "nothing thrown, expected: " << message;
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.what(), message);
        EXPECT_FALSE(exception.sourceFile().empty());
        EXPECT_FALSE(exception.functionName().empty());
        if (!function.empty()) {
            EXPECT_EQ(exception.functionName(), function) << message;
        }
    }
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u) << message;
    const std::string tail = "Exception thrown! " + message;
    EXPECT_TRUE(warnings.front().size() >= tail.size() &&
                warnings.front().compare(warnings.front().size() - tail.size(), tail.size(), tail) == 0)
        << warnings.front();
}

} // namespace JXV::Kinetra::Testing
