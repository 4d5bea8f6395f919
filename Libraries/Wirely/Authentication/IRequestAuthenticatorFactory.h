// IRequestAuthenticatorFactory, which makes request authenticators from their configuration.
#pragma once

#include <memory>
#include <string>

namespace JXV::network {

class IRequestAuthenticator;
struct RequestAuthenticatorDescription;

class IRequestAuthenticatorFactory
{
public:
    virtual ~IRequestAuthenticatorFactory() = default;

    // The description carries neither the id nor the secret, so both are passed beside it.
    // AuthenticatorConfig holds only a secret id; the caller has to look up the secret itself
    // before this call.
    virtual std::shared_ptr<IRequestAuthenticator> createAuthenticator(const std::string& id,
                                                                       const RequestAuthenticatorDescription& description,
                                                                       const std::string& secret) const = 0;
};

} // namespace JXV::network
