// INetworkClientFactory, which makes a fresh network client per request (header-only).
#pragma once
// Header-only: the HTTP access service includes it without linking this library.

#include <Wirely/INetworkClient.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::network {

// Makes a fresh client per request; the host registers one under ID.
class INetworkClientFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "NETWORK_CLIENT_FACTORY_ID";

    // A time-out of -1 means 10 seconds; followRedirects puts a redirect policy on every request.
    virtual std::shared_ptr<INetworkClient> create(int timeoutSeconds, bool followRedirects) const = 0;
};

} // namespace JXV::network
