#pragma once

#include <Wirely/Authentication/IRequestAuthenticatorFactory.h>
#include <Wirely/WirelyExport.h>

#include <memory>
#include <string>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::network {

// Makes authenticators by type name, with the services they need from the registry.
class JXV_WIRELY_EXPORT RequestAuthenticatorFactory : public IRequestAuthenticatorFactory
{
public:
    // The registry is held weakly: the factory does not keep it alive.
    explicit RequestAuthenticatorFactory(std::shared_ptr<IObjectRegistry> registry);

    std::shared_ptr<IRequestAuthenticator> createAuthenticator(const std::string& id,
                                                               const RequestAuthenticatorDescription& description,
                                                               const std::string& secret) const override;
    std::shared_ptr<IRequestAuthenticator>
    createAuthTokenServiceAuthenticator(const std::string& id, const RequestAuthenticatorDescription& description,
                                        const std::string& secret) const;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
};

} // namespace JXV::network
