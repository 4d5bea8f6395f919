// IRequestAuthenticator, which signs outgoing requests and records what it did.
#pragma once

#include <memory>

class QNetworkRequest;

namespace JXV {
class EventHistory;
}

namespace JXV::network {

// Signs outgoing requests; can be switched on and off and records what it did.
class IRequestAuthenticator
{
public:
    virtual ~IRequestAuthenticator() = default;

    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;
    virtual void authenticate(QNetworkRequest& request) = 0;
    // Stays owned by the authenticator.
    virtual std::shared_ptr<EventHistory> eventHistory() const = 0;
};

} // namespace JXV::network
