#include <Tessel/impl/TextBoxEditorItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ITextBoxEditorItem::NODE_TYPE_ID = QStringLiteral("TEXTBOXEDITOR_ITEM");

using TextBoxEditorItemFactoryRegistrator = NodeFactoryRegistrator<TextBoxEditorItemFactory>;
static const TextBoxEditorItemFactoryRegistrator
    s_TextBoxEditorItemFactoryRegistrator(ITextBoxEditorItem::NODE_TYPE_ID);

} // namespace JXV::worksheet::model
