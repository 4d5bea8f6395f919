#pragma once

// Graph building fixtures: the test kinds as node entries ("testSource", "testSink", "testForward",
// "testSystem", "testVirtual", "testNothing" whose factory makes no node, and a "camera"
// stand-in), a behaviour that merges raw graph
// JSON, and builders over them. The factories are registered by GraphTestSupport.cpp, which a test
// binary compiles once.

#include "KinetraTestSupport.h"

#include <Kinetra/behaviors/IBehavior.h>
#include <Kinetra/graphCreation/impl/GraphBuilder.h>
#include <Kinetra/scene/impl/Document.h>

#include <memory>
#include <string>

namespace JXV::Kinetra::Testing {

// A camera as the graph builder and the end points see it: the system node "camera" with the input
// "activePageIdx", the int outputs "activePageIdx" and "totalPageCount" and the properties of the same
// names. Folding follows the camera's rule: only a one-page document lets it resolve.
class TestCameraNode : public SystemNode<TestCameraNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "camera";

    static std::shared_ptr<TestCameraNode> create(int totalPageCount = 1)
    {
        return std::shared_ptr<TestCameraNode>(new TestCameraNode(totalPageCount));
    }

    std::string type() const override { return NODE_TYPE_ID; }
    void process() override
    {
        if (const auto& input = inputSlot<int>("activePageIdx")->value())
            m_activePageIdx->setValue(*input);
        outputSlot<int>({"activePageIdx"})->setValue(m_activePageIdx->value());
        outputSlot<int>({"totalPageCount"})->setValue(m_totalPageCount->value());
    }
    bool resolve() override { return m_totalPageCount->value() == 1 && SystemNode<TestCameraNode>::resolve(); }

    int activePageIdx() const { return m_activePageIdx->value(); }

private:
    explicit TestCameraNode(int totalPageCount) : SystemNode<TestCameraNode>(UniString(NODE_TYPE_ID.c_str()))
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "activePageIdx");
        addOutputSlot(OutputSlot<int>::create(true), "activePageIdx");
        addOutputSlot(OutputSlot<int>::create(true), "totalPageCount");
        addProperty(m_activePageIdx, "activePageIdx");
        m_totalPageCount->setValue(totalPageCount);
        addProperty(m_totalPageCount, "totalPageCount");
    }

    std::shared_ptr<Property<int>> m_activePageIdx = std::make_shared<Property<int>>(0);
    std::shared_ptr<Property<int>> m_totalPageCount = std::make_shared<Property<int>>(1);
};

// A behaviour that merges its graph JSON as it stands into the graph being built.
class TestGraphBehavior : public IBehavior
{
public:
    explicit TestGraphBehavior(Json graphJson) : m_graphJson(std::move(graphJson)) {}

    static std::shared_ptr<TestGraphBehavior> create(Json graphJson)
    {
        return std::make_shared<TestGraphBehavior>(std::move(graphJson));
    }

    std::shared_ptr<IBehavior> clone() const override { return create(m_graphJson); }
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const override
    {
        ++applied;
        builder->addGraph(m_graphJson);
    }
    std::string behaviorId() const override { return "testGraph"; }

    mutable int applied = 0;

private:
    Json m_graphJson;
};

// A builder over a fresh document with no pages: enough for reading graph JSON.
struct BuilderFixture
{
    std::shared_ptr<Document> document = std::make_shared<Document>();
    std::shared_ptr<GraphBuilder> builder = GraphBuilder::create(document);
};

// The connection entry {"source": source, "target": target}.
inline Json connectionEntry(const std::string& source, const std::string& target)
{
    return Json{{"source", source}, {"target", target}};
}

} // namespace JXV::Kinetra::Testing
