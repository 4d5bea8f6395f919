// The rewrite of older documents' item JSON ("Components") into the current layout, in place.
#pragma once

#include <Tessel/TesselExport.h>

#include <Serialization/Json.h>

// Rewrites item JSON of an older document generation, which kept sub-objects as "Components"
// ({"Key": name, "Properties": {...}}), into the current layout in place. JSON in the current layout
// only loses the "id" member of its "Properties" objects.
namespace JXV::worksheet::model::legacyJsonMigration {

// The font and shape components of the value and of everything nested in it.
JXV_TESSEL_EXPORT void migrateItemSubObjectsJson(serialization::Json& json);
// migrateItemSubObjectsJson, then the item's line-numbering component.
JXV_TESSEL_EXPORT void migrateTextBoxItemJson(serialization::Json& json);
// Drops the first replacement-image component.
JXV_TESSEL_EXPORT void migrateBaseItemComponentsJson(serialization::Json& json);

} // namespace JXV::worksheet::model::legacyJsonMigration
