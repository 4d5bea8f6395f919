// ISimpleCurvedLineShapeItem, a curved line the views draw in the simple way.
#pragma once

#include <Tessel/ICurvedLineShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A curved line the views draw in the simple way; told apart by its type id alone.
class JXV_TESSEL_EXPORT ISimpleCurvedLineShapeItem : public virtual ICurvedLineShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ISimpleCurvedLineShapeItem() override = default;
};

} // namespace JXV::worksheet::model
