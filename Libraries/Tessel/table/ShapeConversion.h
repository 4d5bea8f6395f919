// The conversions between an item shape and the table's units, as stored tables expect them.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/Rectangle.h>

#include <memory>

namespace JXV::worksheet::model {
class IItemShape;
}

namespace JXV::worksheet::model::tableX {

// An item shape in table units: each integer divided by 1000 in single precision, then widened, as
// stored tables expect (an x of 1 gives 0.0010000000474974513).
JXV_TESSEL_EXPORT Shape toShape(const std::shared_ptr<IItemShape>& itemShape);

// The shape in item units: coordinates and sizes times 1000, halves rounded away from zero, clamped to
// the int range (NaN gives 0); the rotation narrowed to float. The item shape reports one change at
// most.
JXV_TESSEL_EXPORT void applyShape(const Shape& shape, const std::shared_ptr<IItemShape>& itemShape);

} // namespace JXV::worksheet::model::tableX
