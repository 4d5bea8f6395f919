// A library that makes behaviour-graph nodes of its own kind; the tests load it through the library
// handler only.

#include "TestGraphSource.h"

#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/impl/OutputSlot.h>

#include <Core/IObjectRegistry.h>

namespace {

using namespace JXV::Kinetra;

class PluginNode : public AtomicNode<PluginNode>
{
public:
    static std::shared_ptr<PluginNode> create()
    {
        return std::shared_ptr<PluginNode>(new PluginNode());
    }
    std::string type() const override { return "pluginNode"; }
    void process() override {}

private:
    PluginNode() : AtomicNode<PluginNode>(JXV::UniString("plugin"))
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "value");
        addOutputSlot(OutputSlot<bool>::create(true), "flag");
    }
};

class PluginGraphSource : public Testing::TestGraphSource
{
public:
    std::shared_ptr<BehaviorGraph> makeGraph() const override
    {
        auto graph = std::make_shared<BehaviorGraph>();
        graph->addNode(PluginNode::create());
        return graph;
    }
};

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    if (!registry || id != JXV::Kinetra::Testing::TestGraphSource::ID)
        return;
    registry->addRegisteredObject(id, std::make_shared<PluginGraphSource>());
}
