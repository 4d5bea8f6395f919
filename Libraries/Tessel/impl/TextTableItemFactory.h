#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/LegacyJsonMigration.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>
#include <Tessel/impl/TextTableItem.h>

namespace JXV::worksheet::model {

// Makes "TEXTTABLE_ITEM" nodes and, as a serialization face the host's tree reader asks, reads
// "TextTableItem" objects. Older documents get only the sub-object migration, never the text box's
// line-numbering one. The library enters it in the node registry only.
class JXV_TESSEL_EXPORT TextTableItemFactory
    : public TextBoxFamilyFactory<TextTableItem, AbstractTextBoxItemFactory, legacyJsonMigration::migrateItemSubObjectsJson>
{
public:
    using TextBoxFamilyFactory::TextBoxFamilyFactory;
};

} // namespace JXV::worksheet::model
