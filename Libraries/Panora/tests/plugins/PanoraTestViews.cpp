// A small library of the host's kind for the loading tests: while it loads it adds a view node
// factory creator for the model's "PLUGIN_TEST_NODE" and a node-component factory creator for
// "CPluginComponent" to Panora's registries, and serves no id of its own.

#include <Panora/AbstractNode.h>
#include <Panora/AbstractNodeComponentFactory.h>
#include <Panora/AbstractNodeFactory.h>
#include <Panora/NodeComponentFactoryRegistry.h>
#include <Panora/NodeFactoryRegistry.h>

#include <Plinth/IEditableNode.h>

#include <Core/IObjectRegistry.h>

#include <QObject>

namespace {

using namespace JXV;
using namespace JXV::worksheet::view;

// Adds nothing to AbstractNode, whose own binding supplies the link between view and model node
// that the loading test checks.
class PluginViewNode : public AbstractNode
{
};

// The object has no parent, so the caller owns it and has to delete it.
QObject* namedObject(const QString& name)
{
    auto* object = new QObject;
    object->setObjectName(name);
    return object;
}

class PluginViewFactory : public AbstractNodeFactory
{
public:
    explicit PluginViewFactory(std::shared_ptr<IObjectRegistry> registry)
        : AbstractNodeFactory(std::move(registry), {QStringLiteral("PLUGIN_TEST_NODE")})
    {
    }

    using AbstractNodeFactory::createNode;
    using AbstractNodeFactory::createLegacyNode;
    QObject* createLegacyNode(QString type) const override { return namedObject("plugin view " + type); }
    // Answers with the same meta object for whatever type it is given, without consulting
    // supportsType.
    const QMetaObject* getMetaObject(QString) const override { return &QObject::staticMetaObject; }
    std::shared_ptr<INode> createNode(std::shared_ptr<worksheet::model::IEditableNode> node) const override
    {
        auto view = std::make_shared<PluginViewNode>();
        // Binding refuses an empty node with an exception, so a null argument yields an exception
        // here and not an unbound view.
        view->connectToModel(std::move(node));
        return view;
    }
};

class PluginComponentFactory : public AbstractNodeComponentFactory
{
public:
    explicit PluginComponentFactory(std::shared_ptr<IObjectRegistry> registry)
        : AbstractNodeComponentFactory(std::move(registry), {"CPluginComponent"})
    {
    }

    QObject* createLegacyComponent(std::string type) const override
    {
        return namedObject(QString::fromStdString("plugin component " + type));
    }
    const QMetaObject* getMetaObject(const std::string&) const override { return &QObject::staticMetaObject; }
};

// A namespace-scope constant whose initialiser runs while the library is loaded, which is how the
// creators get in without a call from the host. Only creators are stored at that point; a factory
// is built when its creator is called, because it needs an object registry.
const bool registered = [] {
    NodeFactoryRegistry::instance().m_creators[QStringLiteral("PLUGIN_TEST_NODE")] =
        [](std::shared_ptr<IObjectRegistry> registry) { return std::make_shared<PluginViewFactory>(registry); };
    // Assigning by key replaces a creator already stored for "CPluginComponent".
    NodeComponentFactoryRegistry::instance().m_creators["CPluginComponent"] =
        [](std::shared_ptr<IObjectRegistry> registry) { return std::make_shared<PluginComponentFactory>(registry); };
    return true;
}();

} // namespace

// Leaves the registry untouched whichever id is passed; the casts only keep the compiler from
// warning about unused parameters.
JXV_REGISTER_OBJECT_ENTRY
{
    (void)id;
    (void)registry;
}
