// IUndefinedItem, a placeholder item that has nothing but the base item's properties.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A placeholder item that has nothing but the base item's properties.
class JXV_TESSEL_EXPORT IUndefinedItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IUndefinedItem() override = default;
};

} // namespace JXV::worksheet::model
