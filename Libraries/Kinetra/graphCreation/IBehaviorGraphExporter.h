// IBehaviorGraphExporter, which writes a behaviour graph as the JSON the graph builder reads.
#pragma once

#include <Kinetra/Json.h>

#include <memory>

namespace JXV::Kinetra {

class BehaviorGraph;

// Writes a behaviour graph as the behaviour graph JSON that the graph builder reads. The graph must
// carry persistent IDs for the chosen format; the graph is only read.
class IBehaviorGraphExporter
{
public:
    enum class TargetFormat
    {
        // Atomic nodes of all depths; connections between their innermost ends.
        AtomicNodesOnly = 0,
        // The graph's top level as it is; connections between their outermost ends.
        WithComplexNodes = 1,
    };

    virtual ~IBehaviorGraphExporter() = default;

    // {"nodes": [...], "connections": [...]}; a format outside the table gives both lists empty.
    virtual Json exportGraph(const std::shared_ptr<BehaviorGraph>& graph, TargetFormat format) const = 0;
};

} // namespace JXV::Kinetra
