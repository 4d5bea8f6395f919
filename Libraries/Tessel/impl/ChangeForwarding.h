#pragma once

#include <Core/IChangedSignaler.h>
#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

namespace JXV::worksheet::model {

// Makes every emission of a sub-object's signal an emission of the owner's change signal; the owner
// keeps the connection and drops it before it dies.
inline nod::connection forwardChanges(const Signals::Signal<>& from, IChangedSignaler& owner)
{
    return from.connect([&owner] { owner.changedSignal().emit(); });
}

} // namespace JXV::worksheet::model
