#pragma once

// Graph building fixtures: the test kinds as node entries ("testSource", "testSink", "testForward",
// "testSystem", "testVirtual", "testNothing" whose factory makes no node; the camera and the item
// node are the library's own), a behaviour that merges raw graph JSON, and builders over them. The
// factories are registered by GraphTestSupport.cpp, which a test binary compiles once.

#include "KinetraTestSupport.h"

#include <Kinetra/behaviors/IBehavior.h>
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>

#include <memory>
#include <string>
#include <vector>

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

// An item with a behaviour that merges graphJson.
inline std::shared_ptr<Item> itemWith(const std::shared_ptr<Item>& item, const Json& graphJson)
{
    item->addBehavior(TestGraphBehavior::create(graphJson));
    return item;
}

inline Json nodesJson(const Json& nodes) { return Json{{"nodes", nodes}}; }

// "<type>/<id>" of each node, "(none)" for a node without an id.
inline std::vector<std::string> idsOf(const std::vector<std::shared_ptr<INode>>& nodes)
{
    std::vector<std::string> ids;
    for (const auto& node : nodes)
        ids.push_back(node->type() + "/" + (node->id() ? node->id()->toUtf8StdString() : std::string("(none)")));
    return ids;
}

// The connection entry {"source": source, "target": target}.
inline Json connectionEntry(const std::string& source, const std::string& target)
{
    return Json{{"source", source}, {"target", target}};
}

} // namespace JXV::Kinetra::Testing
