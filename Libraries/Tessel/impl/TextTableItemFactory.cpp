#include <Tessel/impl/TextTableItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ITextTableItem::NODE_TYPE_ID = QStringLiteral("TEXTTABLE_ITEM");

using TextTableItemFactoryRegistrator = NodeFactoryRegistrator<TextTableItemFactory>;
static const TextTableItemFactoryRegistrator s_TextTableItemFactoryRegistrator(ITextTableItem::NODE_TYPE_ID);

} // namespace JXV::worksheet::model
