#include <Tessel/impl/HandwritingLineItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IHandwritingLineItem::NODE_TYPE_ID = QStringLiteral("HANDWRITINGLINE_ITEM");

using HandwritingLineItemFactoryRegistrator = NodeFactoryRegistrator<HandwritingLineItemFactory>;
static const HandwritingLineItemFactoryRegistrator
    s_HandwritingLineItemFactoryRegistrator(IHandwritingLineItem::NODE_TYPE_ID);

} // namespace JXV::worksheet::model
