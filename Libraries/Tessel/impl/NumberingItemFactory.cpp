#include <Tessel/impl/NumberingItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString INumberingItem::NODE_TYPE_ID = QStringLiteral("NUMBERING_ITEM");

using NumberingItemFactoryRegistrator = NodeFactoryRegistrator<NumberingItemFactory>;
static const NumberingItemFactoryRegistrator s_NumberingItemFactoryRegistrator(INumberingItem::NODE_TYPE_ID);

} // namespace JXV::worksheet::model
