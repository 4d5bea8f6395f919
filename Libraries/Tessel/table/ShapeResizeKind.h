// ShapeResizeKind, how the last change of a table's shape moved it.
#pragma once

namespace JXV::worksheet::model::tableX {

// How the last change of a table's shape moved it; the grid follows the shape accordingly.
enum ShapeResizeKind : unsigned
{
    SizeUnchanged = 0,
    OriginKept = 1,
    TopMoved = 2,
    TopLeftMoved = 3,
    LeftMoved = 4
};

} // namespace JXV::worksheet::model::tableX
