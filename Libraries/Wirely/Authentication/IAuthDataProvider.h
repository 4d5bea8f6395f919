// IAuthDataProvider, the account's credentials, supplied from outside the network library.
#pragma once

#include <Core/IRegisteredObject.h>
#include <Core/Signals/Signal.h>

#include <string>

namespace JXV::network {

inline constexpr const char* AUTH_DATA_PROVIDER_ID = "AUTH_DATA_PROVIDER_ID";

// The account's credentials; supplied from outside the network library.
class IAuthDataProvider : public virtual IRegisteredObject
{
public:
    ~IAuthDataProvider() override = default;

    virtual std::string userName() const = 0;
    virtual std::string password() const = 0;
    // Emitted after either value changed.
    virtual Signals::Signal<>& authDataChangedSignal() = 0;
};

} // namespace JXV::network
