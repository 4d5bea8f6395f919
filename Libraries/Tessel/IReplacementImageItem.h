// IReplacementImageItem, an item whose only picture is the replacement image every item may carry.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// An item whose only picture is the replacement image every item may carry; it keeps nothing else.
class JXV_TESSEL_EXPORT IReplacementImageItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IReplacementImageItem() override = default;
};

} // namespace JXV::worksheet::model
