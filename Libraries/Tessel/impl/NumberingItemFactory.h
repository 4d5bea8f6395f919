#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/NumberingItem.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

namespace JXV::worksheet::model {

// Makes "NUMBERING_ITEM" nodes; the serialization factory of "NumberingItem".
class JXV_TESSEL_EXPORT NumberingItemFactory : public TextBoxFamilyFactory<NumberingItem, AbstractTextBoxItemFactory>
{
public:
    using TextBoxFamilyFactory::TextBoxFamilyFactory;
};

} // namespace JXV::worksheet::model
