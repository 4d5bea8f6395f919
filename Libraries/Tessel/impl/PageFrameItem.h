/*
 * Declares the page frame item and its factory, both empty shells: PlainItem supplies type,
 * comparison and base state, and ItemKindFactory supplies the making of nodes.
 */
#pragma once

#include <Tessel/IPageFrameItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/ItemKindFactory.h>
#include <Tessel/impl/PlainItem.h>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT PageFrameItem : public PlainItem<IPageFrameItem, PageFrameItem>
{
};

// Makes "PAGEFRAME_ITEM" nodes.
class JXV_TESSEL_EXPORT PageFrameItemFactory : public ItemKindFactory<PageFrameItem>
{
public:
    using ItemKindFactory::ItemKindFactory;
};

} // namespace JXV::worksheet::model
