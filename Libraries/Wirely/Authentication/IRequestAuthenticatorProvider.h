// IRequestAuthenticatorProvider, which hands out the authenticators by id and gathers their events.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace JXV {
class EventHistory;
}

namespace JXV::network {

class IRequestAuthenticator;

// Hands out the authenticators by id, activated, and gathers their events.
class IRequestAuthenticatorProvider
{
public:
    virtual ~IRequestAuthenticatorProvider() = default;

    // Null for an absent or unknown id.
    virtual std::shared_ptr<IRequestAuthenticator> authenticator(std::optional<std::string> id) const = 0;
    virtual std::shared_ptr<EventHistory> eventHistory() const = 0;
};

} // namespace JXV::network
