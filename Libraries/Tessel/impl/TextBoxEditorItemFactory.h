#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/TextBoxEditorItem.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

namespace JXV::worksheet::model {

// Makes "TEXTBOXEDITOR_ITEM" nodes; the serialization factory of "TextBoxEditorItem".
class JXV_TESSEL_EXPORT TextBoxEditorItemFactory : public TextBoxFamilyFactory<TextBoxEditorItem, SerializingItemFactory>
{
public:
    using TextBoxFamilyFactory::TextBoxFamilyFactory;
};

} // namespace JXV::worksheet::model
