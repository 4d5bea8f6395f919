/*
 * Declares an item kind that adds nothing to PlainItem beyond its interface and its own class,
 * together with a factory that inherits its constructors.
 */
#pragma once

#include <Tessel/IScriptableItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/ItemKindFactory.h>
#include <Tessel/impl/PlainItem.h>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT ScriptableItem : public PlainItem<IScriptableItem, ScriptableItem>
{
};

// Makes "SCRIPTABLE_ITEM" nodes.
class JXV_TESSEL_EXPORT ScriptableItemFactory : public ItemKindFactory<ScriptableItem>
{
public:
    using ItemKindFactory::ItemKindFactory;
};

} // namespace JXV::worksheet::model
