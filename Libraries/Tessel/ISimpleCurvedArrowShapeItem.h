// ISimpleCurvedArrowShapeItem, a curved arrow the views draw in the simple way.
#pragma once

#include <Tessel/ICurvedArrowShapeItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A curved arrow the views draw in the simple way; told apart by its type id alone.
class JXV_TESSEL_EXPORT ISimpleCurvedArrowShapeItem : public virtual ICurvedArrowShapeItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ISimpleCurvedArrowShapeItem() override = default;
};

} // namespace JXV::worksheet::model
