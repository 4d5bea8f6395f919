// DragData, one event of a drag as a drag sensor's output carries it.
#pragma once

#include <Kinetra/types/Vec2.h>

namespace JXV::Kinetra {

// One event of a drag as a drag sensor's output carries it. It has no JSON form: graphs read it only
// through its sub-slots "trans" and "started".
struct DragData
{
    // The pointer's displacement since the drag began.
    Vec2 trans;
    // True only for the drag's first event.
    bool started = false;

    friend constexpr bool operator==(const DragData& left, const DragData& right)
    {
        return left.trans == right.trans && left.started == right.started;
    }
};

} // namespace JXV::Kinetra
