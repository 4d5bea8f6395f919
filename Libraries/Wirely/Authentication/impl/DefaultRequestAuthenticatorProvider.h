#pragma once

#include <Wirely/Authentication/AuthenticatorConfig.h>
#include <Wirely/Authentication/IRequestAuthenticatorProvider.h>
#include <Wirely/WirelyExport.h>

#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::network {

// Holds the configured authenticators by id, activates each one it hands out, and gathers their events
// in one history.
class JXV_WIRELY_EXPORT DefaultRequestAuthenticatorProvider : public virtual IRequestAuthenticatorProvider, public AbstractRegisteredObject
{
public:
    DefaultRequestAuthenticatorProvider();
    DefaultRequestAuthenticatorProvider(const DefaultRequestAuthenticatorProvider&) = delete;
    DefaultRequestAuthenticatorProvider& operator=(const DefaultRequestAuthenticatorProvider&) = delete;
    ~DefaultRequestAuthenticatorProvider() override;

    // Makes one authenticator per configuration, in order; a later one replaces an earlier one of the
    // same id. A failing creation throws, leaving those made before it registered.
    void registerAuthenticators(std::shared_ptr<IObjectRegistry> registry, const std::vector<AuthenticatorConfig>& configs);

    std::shared_ptr<IRequestAuthenticator> authenticator(std::optional<std::string> id) const override;
    std::shared_ptr<EventHistory> eventHistory() const override { return m_eventHistory; }

private:
    std::map<std::string, std::shared_ptr<IRequestAuthenticator>> m_authenticators;
    std::vector<nod::connection> m_eventConnections;
    std::shared_ptr<EventHistory> m_eventHistory;
};

} // namespace JXV::network
