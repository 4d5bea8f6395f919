// FrameLocation, where a frame line lies relative to a selection of cells.
#pragma once

#include <Serialization/EnumNameTable.h>

namespace JXV::worksheet::model::tableX {

// Where a frame line lies relative to a selection of cells. Stored by name; a value or name outside
// the table is Undefined.
enum class FrameLocation : int
{
    Undefined = 0,
    // A horizontal edge with selected cells on both sides.
    InnerHorizontal = 1,
    // A vertical edge with selected cells on both sides.
    InnerVertical = 2,
    // A selected cell below, none above.
    OuterTop = 3,
    // A selected cell left of it, none right.
    OuterRight = 4,
    // A selected cell above, none below.
    OuterBottom = 5,
    // A selected cell right of it, none left.
    OuterLeft = 6
};

JXV_SERIALIZATION_ENUM(FrameLocation, {{FrameLocation::Undefined, "Undefined"},
                                       {FrameLocation::InnerHorizontal, "InnerHorizontal"},
                                       {FrameLocation::InnerVertical, "InnerVertical"},
                                       {FrameLocation::OuterTop, "OuterTop"},
                                       {FrameLocation::OuterRight, "OuterRight"},
                                       {FrameLocation::OuterBottom, "OuterBottom"},
                                       {FrameLocation::OuterLeft, "OuterLeft"}})

} // namespace JXV::worksheet::model::tableX
