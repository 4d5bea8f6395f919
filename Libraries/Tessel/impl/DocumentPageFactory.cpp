/*
 * Makes page nodes for their own type id and registers the factory under that id as the library
 * loads.
 */
#include <Tessel/impl/DocumentPageFactory.h>

#include <Tessel/impl/DocumentPage.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IDocumentPage::NODE_TYPE_ID = QStringLiteral("DOCUMENTPAGE");

using DocumentPageFactoryRegistrator = NodeFactoryRegistrator<DocumentPageFactory>;
static const DocumentPageFactoryRegistrator s_DocumentPageFactoryRegistrator(IDocumentPage::NODE_TYPE_ID);

DocumentPageFactory::DocumentPageFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractNodeFactory(registry)
{
}

DocumentPageFactory::~DocumentPageFactory() = default;

std::shared_ptr<INode> DocumentPageFactory::createNode(QString type) const
{
    if (type != IDocumentPage::NODE_TYPE_ID)
        return nullptr;
    // The constructor makes neither the set-up block nor the margin component, so a new page costs
    // little and answers the defaults, such as A4 and portrait.
    auto page = std::make_shared<DocumentPage>();
    initDefaultComponents(page);
    return page;
}

} // namespace JXV::worksheet::model
