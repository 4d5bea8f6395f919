// IBehavior, something an item does while the interactive document plays, added to the graph being built.
#pragma once

#include <memory>
#include <string>

namespace JXV::Kinetra {

class IGraphBuilder;

// Something an item does while the interactive document plays; it adds its nodes and connections to
// the graph being built.
class IBehavior
{
public:
    virtual ~IBehavior() = default;

    // A new behaviour of the same class with the same parameters, for the same item.
    virtual std::shared_ptr<IBehavior> clone() const = 0;
    virtual void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const = 0;
    // The behaviour's kind as text.
    virtual std::string behaviorId() const = 0;
};

} // namespace JXV::Kinetra
