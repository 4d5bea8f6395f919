#pragma once

#include <Core/BaseException.h>

#include <exception>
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

// Runs a host callback from a timer slot or event handler: what it throws is logged, never handed to
// the event loop.
template <class F>
void callGuarded(const char* name, F&& callback)
{
    try {
        callback();
    } catch (const std::exception& error) {
        JXV_WARN(std::string("The callback '") + name + "' failed: " + error.what());
    } catch (...) {
        JXV_WARN(std::string("The callback '") + name + "' failed.");
    }
}

} // namespace JXV::uibase
