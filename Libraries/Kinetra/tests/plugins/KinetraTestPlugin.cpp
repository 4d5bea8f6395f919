// A library that makes behaviour-graph nodes of its own kind; the tests load it through the library
// handler only.

#include "TestGraphSource.h"

#include <Kinetra/KinetraException.h>
#include <Kinetra/behaviors/AbstractBehavior.h>
#include <Kinetra/impl/AbstractNodeFactory.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/GenericNodeFactory.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/OutputSlot.h>

#include <Core/IObjectRegistry.h>

namespace {

using namespace JXV::Kinetra;

// A node that computes nothing; it exists so that its slots and its type come from this library.
// The constructor is private, which makes create the way to obtain one.
class PluginNode : public AtomicNode<PluginNode>
{
public:
    // Shared by type(), the factory's check and the registration, so the three cannot drift apart.
    static inline const std::string NODE_TYPE_ID = "pluginNode";

    static std::shared_ptr<PluginNode> create(std::optional<JXV::UniString> id = JXV::UniString("plugin"))
    {
        // std::make_shared could not call the private constructor, hence the plain new.
        return std::shared_ptr<PluginNode>(new PluginNode(std::move(id)));
    }
    std::string type() const override { return NODE_TYPE_ID; }
    void process() override {}

private:
    explicit PluginNode(std::optional<JXV::UniString> id) : AtomicNode<PluginNode>(std::move(id))
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "value");
        addOutputSlot(OutputSlot<bool>::create(true), "flag");
    }
};

// Builds PluginNode objects and ignores the JSON entry it is given.
class PluginNodeFactory : public AbstractNodeFactory
{
protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& type, const std::optional<JXV::UniString>& id,
                                              const Json&) const override
    {
        // Refuses a foreign type by throwing, so a wrong registration does not silently yield a
        // PluginNode.
        if (type != PluginNode::NODE_TYPE_ID)
            KINETRA_THROW("Node type '" + type + "' is not of expected type '" + PluginNode::NODE_TYPE_ID + "'.");
        // The id is passed on even when it is empty; the default "plugin" applies only when create
        // is called without an argument, as in makeGraph.
        return PluginNode::create(id);
    }
};

KINETRA_NODE_FACTORY_REGISTRATOR(PluginNodeFactory, PluginNode::NODE_TYPE_ID)

class PluginGraphSource : public Testing::TestGraphSource
{
public:
    std::shared_ptr<BehaviorGraph> makeGraph() const override
    {
        auto graph = std::make_shared<BehaviorGraph>();
        graph->addNode(PluginNode::create());
        return graph;
    }

    std::shared_ptr<INode> createNode(const Json& entry) const override
    {
        // Each call sets up its own factory, and init comes before createNode.
        GenericNodeFactory factory;
        factory.init(nullptr, nullptr);
        return factory.createNode(entry);
    }

    std::string readTemplate(const QString& fileName) const override
    {
        return AbstractBehavior::readBehaviorTemplate(fileName);
    }

    void setTemplateFolder(const std::shared_ptr<const JXV::FileSystem::IPath>& folder) const override
    {
        AbstractBehavior::setBehaviorTemplateFileFolder(folder);
    }
};

} // namespace

// A null registry or a different id leaves the registry untouched. Otherwise a new source is
// registered under the requested id.
JXV_REGISTER_OBJECT_ENTRY
{
    if (!registry || id != JXV::Kinetra::Testing::TestGraphSource::ID)
        return;
    registry->addRegisteredObject(id, std::make_shared<PluginGraphSource>());
}
