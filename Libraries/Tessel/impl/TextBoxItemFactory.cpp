#include <Tessel/impl/TextBoxItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ITextBoxItem::NODE_TYPE_ID = QStringLiteral("TEXTBOX_ITEM");

using TextBoxItemFactoryRegistrator = NodeFactoryRegistrator<TextBoxItemFactory>;
static const TextBoxItemFactoryRegistrator s_TextBoxItemFactoryRegistrator(ITextBoxItem::NODE_TYPE_ID);

} // namespace JXV::worksheet::model
