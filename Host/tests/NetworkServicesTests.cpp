// The network client factory the host registers for the HTTP access service.
#include "HostTestSupport.h"

#include <Wirely/INetworkClientFactory.h>

namespace JXV::Host::test {

using NetworkServices = ModelLibrariesTest;

TEST_F(NetworkServices, TheClientFactoryMakesAFreshClientPerCall)
{
    const auto factory =
        registry()->getObjectIfAvailable<network::INetworkClientFactory>(network::INetworkClientFactory::ID);
    ASSERT_NE(factory, nullptr);
    const auto first = factory->create(-1, false);
    const auto second = factory->create(5, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->currentReply(), nullptr);
}

} // namespace JXV::Host::test
