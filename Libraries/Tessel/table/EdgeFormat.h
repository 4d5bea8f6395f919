// EdgeFormat, the frame stack's answer for one side of one cell.
#pragma once

#include <Tessel/table/FrameFormat.h>

#include <cstddef>
#include <memory>

namespace JXV::worksheet::model::tableX {

// The frame stack's answer for one side of one cell.
struct EdgeFormat
{
    // Empty: no line is drawn there, whatever lower applications say.
    std::shared_ptr<FrameFormat> format;
    // The selection lies below a horizontal or right of a vertical edge (OuterTop, OuterLeft).
    bool selectionAfterEdge = false;
    // The deciding element's place in the stack, 0 at the bottom.
    std::size_t stackIndex = 0;
};

} // namespace JXV::worksheet::model::tableX
