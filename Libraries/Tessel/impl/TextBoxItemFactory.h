#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/TextBoxItem.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

namespace JXV::worksheet::model {

// Makes "TEXTBOX_ITEM" nodes; the serialization factory of "TextBoxItem".
class JXV_TESSEL_EXPORT TextBoxItemFactory : public TextBoxFamilyFactory<TextBoxItem, AbstractTextBoxItemFactory>
{
public:
    using TextBoxFamilyFactory::TextBoxFamilyFactory;
};

} // namespace JXV::worksheet::model
