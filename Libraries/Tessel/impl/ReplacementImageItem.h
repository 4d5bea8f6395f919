/*
 * Declares an item kind without members of its own: its behaviour comes from PlainItem, which is
 * given the interface and the class itself, and its factory just inherits the constructors.
 */
#pragma once

#include <Tessel/IReplacementImageItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/ItemKindFactory.h>
#include <Tessel/impl/PlainItem.h>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT ReplacementImageItem : public PlainItem<IReplacementImageItem, ReplacementImageItem>
{
};

// Makes "REPLACEMENTIMAGE_ITEM" nodes.
class JXV_TESSEL_EXPORT ReplacementImageItemFactory : public ItemKindFactory<ReplacementImageItem>
{
public:
    using ItemKindFactory::ItemKindFactory;
};

} // namespace JXV::worksheet::model
