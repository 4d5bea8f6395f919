#pragma once

// The list of input events a node works off in its next process, whether the node offers it as a
// member or through an accessor.

namespace JXV::Kinetra {

template <class Node>
auto& pendingEventsOf(Node& node)
{
    if constexpr (requires { node.pendingEvents(); })
        return node.pendingEvents();
    else
        return (node.pendingEvents);
}

} // namespace JXV::Kinetra
