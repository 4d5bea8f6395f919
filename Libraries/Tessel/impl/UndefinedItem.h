#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IUndefinedItem.h>
#include <Tessel/TesselExport.h>

#include <Plinth/Comparable.h>
#include <Plinth/KeepsUnknownKeys.h>

namespace JXV::worksheet::model {

// The smallest item: only the base item's properties. The JSON object it was read from is kept, so
// the keys of a kind this version does not know are written back unchanged. Its JSON has no
// "$(type)".
class JXV_TESSEL_EXPORT UndefinedItem : public virtual IUndefinedItem,
                                        public KeepsUnknownKeys<BaseItem>,
                                        public Comparable<UndefinedItem, INode>
{
public:
    UndefinedItem();
    ~UndefinedItem() override;

    // "UNDEFINED_ITEM", the same string object on every call.
    const QString& type() const override;

    using Comparable<UndefinedItem, INode>::operator==;
    using Comparable<UndefinedItem, INode>::operator!=;
};

} // namespace JXV::worksheet::model
