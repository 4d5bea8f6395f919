#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/HandwritingLineItem.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

namespace JXV::worksheet::model {

// Makes "HANDWRITINGLINE_ITEM" nodes; the serialization factory of "HandwritingLineItem".
class JXV_TESSEL_EXPORT HandwritingLineItemFactory : public TextBoxFamilyFactory<HandwritingLineItem, AbstractTextBoxItemFactory>
{
public:
    using TextBoxFamilyFactory::TextBoxFamilyFactory;
};

} // namespace JXV::worksheet::model
