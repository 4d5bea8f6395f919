// IPrimaryInstanceChecker ("PRIMARY_INSTANCE_CHECKER_ID"): whether this process is the primary instance.
#pragma once

#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <functional>

namespace JXV {

// The host's answer to whether this process is the application's primary instance
// ("PRIMARY_INSTANCE_CHECKER_ID").
class IPrimaryInstanceChecker : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "PRIMARY_INSTANCE_CHECKER_ID";

    enum State : int { Unknown = 0, Primary = 1, Secondary = 2 };

    ~IPrimaryInstanceChecker() override = default;

    virtual bool isPrimaryInstance() const = 0;
    // Called with the new state whenever the host's view of it changes.
    virtual nod::connection connectStateChanged(std::function<void(State)> callback) = 0;
};

} // namespace JXV
