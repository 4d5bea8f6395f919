/*
 * Builds a separate adapter on every call and returns it as the interface, so clients share no
 * state.
 */
#include "NetworkClientAdapter.h"

#include <Strata/NetworkClientFactory.h>

std::shared_ptr<JXV::network::INetworkClient> JXV::network::NetworkClientFactory::create(int timeoutSeconds,
                                                                                          bool followRedirects) const
{
    return std::make_shared<NetworkClient>(timeoutSeconds, followRedirects);
}
