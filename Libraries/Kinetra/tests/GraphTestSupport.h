#pragma once

// Graph building fixtures: the test kinds as node entries ("testSource", "testSink", "testForward",
// "testSystem", "testVirtual" and "testNothing" whose factory makes no node; the camera and the item
// are the library's own), a behaviour that merges raw graph JSON, and builders over them. The
// factories are registered by GraphTestSupport.cpp, which a test binary compiles once.

#include "KinetraTestSupport.h"

#include <Kinetra/behaviors/IBehavior.h>
#include <Kinetra/graphCreation/impl/GraphBuilder.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/scene/impl/Document.h>

#include <memory>
#include <string>

namespace JXV::Kinetra::Testing {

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
