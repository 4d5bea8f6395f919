/*
 * Supplies factories for view nodes and node components and enters their creators in Panora's two
 * global registries. A creator is only stored at first; when called with an object registry it
 * builds a factory, which then makes a bound view node for a supported model node. Requests for
 * legacy classes or components are answered with null.
 */
#include <Host/HostViews.h>

#include <Panora/AbstractNode.h>
#include <Panora/AbstractNodeComponentFactory.h>
#include <Panora/AbstractNodeFactory.h>
#include <Panora/NodeComponentFactoryRegistry.h>
#include <Panora/NodeFactoryRegistry.h>

#include <Plinth/IEditableNode.h>

namespace JXV::Host {

namespace {

using namespace JXV::worksheet;

// The host stand-in shows nothing: its view nodes only keep their model node bound.
class HostViewNode : public view::AbstractNode
{
};

// View nodes of the document and its pages; the host knows no legacy classes.
class HostViewNodeFactory : public view::AbstractNodeFactory
{
public:
    // The same two names are the keys used in addHostViewCreators, so a new type has to be added
    // in both places.
    explicit HostViewNodeFactory(std::shared_ptr<IObjectRegistry> registry)
        : AbstractNodeFactory(std::move(registry), {QStringLiteral("DOCUMENT"), QStringLiteral("DOCUMENTPAGE")})
    {
    }

    using AbstractNodeFactory::createNode;
    using AbstractNodeFactory::createLegacyNode;
    QObject* createLegacyNode(QString) const override { return nullptr; }
    const QMetaObject* getMetaObject(QString) const override { return nullptr; }
    // Gives null for a null node or an unsupported type, so callers must check. The node's type is
    // read before the node is moved into the binding.
    std::shared_ptr<view::INode> createNode(std::shared_ptr<model::IEditableNode> node) const override
    {
        if (!node || !supportsType(node->type()))
            return nullptr;
        auto viewNode = std::make_shared<HostViewNode>();
        viewNode->connectToModel(std::move(node));
        return viewNode;
    }
};

// The host's node components: it knows no legacy component classes.
class HostNodeComponentFactory : public view::AbstractNodeComponentFactory
{
public:
    explicit HostNodeComponentFactory(std::shared_ptr<IObjectRegistry> registry)
        : AbstractNodeComponentFactory(std::move(registry), {"HOST_NODE_COMPONENT"})
    {
    }

    QObject* createLegacyComponent(std::string) const override { return nullptr; }
    const QMetaObject* getMetaObject(const std::string&) const override { return nullptr; }
};

} // namespace

void addHostViewCreators()
{
    // Takes the object registry as an argument because none is at hand when the creators are
    // added. Each call makes a separate factory, and each such factory is given both types.
    const auto viewCreator = [](std::shared_ptr<IObjectRegistry> registry) {
        return std::make_shared<HostViewNodeFactory>(std::move(registry));
    };
    auto& views = view::NodeFactoryRegistry::instance().m_creators;
    // Assignment replaces a creator already stored under the key, so a repeated call leaves one
    // entry per key.
    views[QStringLiteral("DOCUMENT")] = viewCreator;
    views[QStringLiteral("DOCUMENTPAGE")] = viewCreator;
    view::NodeComponentFactoryRegistry::instance().m_creators["HOST_NODE_COMPONENT"] =
        [](std::shared_ptr<IObjectRegistry> registry) {
            return std::make_shared<HostNodeComponentFactory>(std::move(registry));
        };
}

} // namespace JXV::Host
