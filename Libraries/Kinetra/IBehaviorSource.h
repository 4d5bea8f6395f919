// IBehaviorSource ("BEHAVIOR_SOURCE"), behaviour prototypes by id.
#pragma once

#include <memory>
#include <string>

namespace JXV::Kinetra {

class IBehavior;

// Behaviour prototypes by id.
class IBehaviorSource
{
public:
    virtual ~IBehaviorSource() = default;

    // A new behaviour cloned from the prototype of the id; fails when there is none.
    virtual std::shared_ptr<IBehavior> behavior(const std::string& behaviorId) const = 0;
};

} // namespace JXV::Kinetra
