/*
 * Makes the document root node when asked for its type id and registers the factory under that id
 * through a static object that is built as the library loads.
 */
#include <Tessel/impl/DocumentNodeFactory.h>

#include <Tessel/impl/DocumentNode.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IDocumentNode::NODE_TYPE_ID = QStringLiteral("DOCUMENT");

using DocumentNodeFactoryRegistrator = NodeFactoryRegistrator<DocumentNodeFactory>;
static const DocumentNodeFactoryRegistrator s_DocumentNodeFactoryRegistrator(IDocumentNode::NODE_TYPE_ID);

DocumentNodeFactory::DocumentNodeFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractNodeFactory(registry)
{
}

DocumentNodeFactory::~DocumentNodeFactory() = default;

std::shared_ptr<INode> DocumentNodeFactory::createNode(QString type) const
{
    if (type != IDocumentNode::NODE_TYPE_ID)
        return nullptr;
    const auto registry = objectRegistry();
    // Without a registry the document is still made, only with no settings factory. DocumentNode
    // keeps the factory weakly, so something other than the document must keep it alive for a
    // later switch to the tablet.
    const auto settingsFactory = registry ? registry->getObject<IInteractiveAssistanceSettingsFactory>(
                                                IInteractiveAssistanceSettingsFactory::ID)
                                          : nullptr;
    auto document = std::make_shared<DocumentNode>(OutputTarget::Paper, settingsFactory);
    initDefaultComponents(document);
    return document;
}

} // namespace JXV::worksheet::model
