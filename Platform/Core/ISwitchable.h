// ISwitchable, something that can be switched on and off and whose switch can be marked as blocked.
#pragma once

#include <nod/nod.hpp>

#include <functional>

namespace JXV {

// Something that can be switched on and off, and whose switch can be marked as blocked.
// Slots run on the switching thread, after the state has changed.
class ISwitchable
{
public:
    virtual ~ISwitchable() = default;

    virtual bool isBlocked() const = 0;
    virtual nod::connection connectBlockingChanged(std::function<void(bool)> slot) = 0;

    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual nod::connection connectEnablingChanged(std::function<void(bool)> slot) = 0;
};

} // namespace JXV
