#pragma once

// Test kinds standing for the system and sensor nodes whose answers the optimiser and the exporter
// rely on: a ticking clock, an input event handler and a click source (the camera is the library's own).

#include "GraphTestSupport.h"

#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>
#include <Kinetra/graphCreation/impl/GraphOptimizer.h>

namespace JXV::Kinetra::Testing {

// Outputs "time" (int) and "tick" (bool); they change every step, so it never resolves.
class TestClockNode : public SystemNode<TestClockNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "clock";

    static std::shared_ptr<TestClockNode> create() { return std::shared_ptr<TestClockNode>(new TestClockNode()); }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}
    bool resolve() override { return false; }

private:
    TestClockNode() : SystemNode<TestClockNode>(UniString(NODE_TYPE_ID.c_str()))
    {
        addOutputSlot(OutputSlot<int>::create(true), "time");
        addOutputSlot(OutputSlot<bool>::create(true), "tick");
    }
};

// Output "events" (int). Resolves, baking nothing, exactly while no sensor took a number from it.
class TestInputHandlerNode : public SystemNode<TestInputHandlerNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "inputEventHandler";

    static std::shared_ptr<TestInputHandlerNode> create()
    {
        return std::shared_ptr<TestInputHandlerNode>(new TestInputHandlerNode());
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}
    bool resolve() override { return sensorNumbers == 0; }

    int sensorNumbers = 0;

private:
    TestInputHandlerNode() : SystemNode<TestInputHandlerNode>(UniString(NODE_TYPE_ID.c_str()))
    {
        addOutputSlot(OutputSlot<int>::create(true), "events");
    }
};

// Output "clicked" (bool, with its sub-slots "not" and "int"); counts how often it is asked to resolve.
class TestClickNode : public AtomicNode<TestClickNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testClick";

    static std::shared_ptr<TestClickNode> create(std::optional<UniString> id = std::nullopt)
    {
        return std::shared_ptr<TestClickNode>(new TestClickNode(std::move(id)));
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override { outputSlot<bool>({"clicked"})->setValue(true); }
    bool resolve() override
    {
        ++resolveCount;
        return AbstractNode::resolve();
    }

    int resolveCount = 0;

private:
    explicit TestClickNode(std::optional<UniString> id) : AtomicNode<TestClickNode>(std::move(id))
    {
        addOutputSlot(OutputSlot<bool>::create(true), "clicked");
    }
};

// Numbers nodes "N:0", "N:1", ... in the order the format writes them; system nodes keep theirs.
inline void numberNodes(const std::shared_ptr<BehaviorGraph>& graph, IBehaviorGraphExporter::TargetFormat format)
{
    const std::vector<std::shared_ptr<INode>> nodes =
        format == IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly ? graph->allAtomicNodes() : graph->nodes();
    int index = 0;
    for (const auto& node : nodes) {
        if (!node->isSystemNode())
            node->setPersistentID(UniString(("N:" + std::to_string(index)).c_str()));
        ++index;
    }
}

} // namespace JXV::Kinetra::Testing
