// NetworkClientFactory, clients bound to the calling thread's network manager when their requests run.
#pragma once

#include <Wirely/INetworkClientFactory.h>
#include <Strata/StrataExport.h>

namespace JXV::network {

// Clients bound to the calling thread's network manager when their requests run.
class STRATA_EXPORT NetworkClientFactory : public INetworkClientFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<INetworkClient> create(int timeoutSeconds, bool followRedirects) const override;
};

} // namespace JXV::network
