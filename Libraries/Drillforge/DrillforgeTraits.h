// DrillforgeTraits, the type under which the generator manager keys a requested generator.
#pragma once

#include <memory>

namespace JXV::drillforge {

class DrillforgeManager;

// What the generator manager does when a generator type is requested:
//   Key       the type whose run-time name keys the shared generator (requests for a class and for
//             its interface may share one entry);
//   Created   the class built on the first request, and tested on every later one;
//   HandedOut the type the caller receives;
//   create    how Created is built; it may fetch dependencies through the manager's registry.
// Generators with a default constructor and no dependency need no entry of their own; every other
// kind specialises the template in its own header.
template <class T>
struct DefaultDrillforgeTraits
{
    using Key = T;
    using Created = T;
    using HandedOut = T;

    static std::shared_ptr<Created> create(const DrillforgeManager&) { return std::make_shared<Created>(); }
};

template <class T>
struct DrillforgeTraits : DefaultDrillforgeTraits<T>
{
};

} // namespace JXV::drillforge
