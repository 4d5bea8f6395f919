// IScriptableItem, an item whose content the host's scripts provide.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// An item whose content the host's scripts provide. It keeps only what every item keeps.
class JXV_TESSEL_EXPORT IScriptableItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IScriptableItem() override = default;
};

} // namespace JXV::worksheet::model
