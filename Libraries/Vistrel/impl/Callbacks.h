#pragma once

#include <Core/BaseException.h>

#include <functional>
#include <string>

namespace JXV::uibase {

// A callback handed in from outside: an empty one would throw inside the event loop when called, so
// it is replaced by one that does nothing, with a warning naming it.
template <class... Args>
std::function<void(Args...)> callableOrNoOp(std::function<void(Args...)> callback, const std::string& name)
{
    if (callback)
        return callback;
    JXV_WARN("The callback '" + name + "' is empty; it will do nothing.");
    return [](Args...) {};
}

} // namespace JXV::uibase
