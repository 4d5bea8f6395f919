// What happens at a vertex where the choice of high-priority frame edges leaves a single edge.
#pragma once

#include <cstdint>

namespace JXV::worksheet::model::tableX {

// What happens at a vertex where the choice of high-priority frame edges leaves a single edge.
enum SingleHighPrioEdgeHandling : std::int32_t
{
    UseAllEdges = 0,
    KeepSingle = 1,
    // KeepSingle with the extended join rules and junction-box line ends.
    KeepSingleExtended = 2
};

// Which framed edges at a vertex take priority when their lines are joined; above 3 selects none.
enum VertexRenderMode : std::int32_t
{
    AllFramedEdges = 0,
    TopmostFrame = 1,
    SameLines = 2,
    SameFormat = 3
};

} // namespace JXV::worksheet::model::tableX
