// A small library of the document model's kind for the loading tests: it registers a node factory
// for "PLUGIN_TEST_NODE" while it loads and serves no id of its own.

#include <Plinth/AbstractNode.h>
#include <Plinth/AbstractNodeFactory.h>
#include <Plinth/Comparable.h>
#include <Plinth/NodeFactoryRegistry.h>

#include <Core/IObjectRegistry.h>

namespace {

using namespace JXV;
using namespace JXV::worksheet::model;

class PluginNode : public AbstractNode, public Comparable<PluginNode, INode>
{
public:
    const QString& type() const override
    {
        static const QString id = QStringLiteral("PLUGIN_TEST_NODE");
        return id;
    }
};

class PluginNodeFactory : public AbstractNodeFactory
{
public:
    using AbstractNodeFactory::AbstractNodeFactory;

    std::shared_ptr<INode> createNode(QString type) const override
    {
        if (type != QLatin1String("PLUGIN_TEST_NODE"))
            return nullptr;
        auto node = std::make_shared<PluginNode>();
        initDefaultComponents(node);
        return node;
    }
};

const bool registered = [] {
    NodeFactoryRegistry::instance().emplace_back(QStringLiteral("PLUGIN_TEST_NODE"),
                                                 [](std::shared_ptr<IObjectRegistry> registry) {
                                                     return std::make_shared<PluginNodeFactory>(registry);
                                                 });
    return true;
}();

} // namespace

JXV_REGISTER_OBJECT_ENTRY
{
    (void)id;
    (void)registry;
}
