/*
 * Checks that the host's login data follows two environment variables. The helper loads one
 * library through a local handler and hands out the provider found in its registry; the test sets
 * the variables first, then asks for the provider and reads both values.
 */
#include <Core/LibraryHandler.h>
#include <Core/testing/ScopedEnvironment.h>
#include <Wirely/Authentication/IAuthDataProvider.h>

#include <gtest/gtest.h>

#include <memory>

using namespace JXV;

namespace {

// The provider the host registers, made while the given environment holds.
std::shared_ptr<network::IAuthDataProvider> hostProvider()
{
    auto configuration = LibraryHandler::Configuration::builtIn();
    configuration.searchPaths << VELMORA_TEST_LIBRARY_DIR;
    configuration.applicationMemoryFile = QString();
    configuration.requests = {{"HostServices", network::AUTH_DATA_PROVIDER_ID}};
    LibraryHandler handler(std::move(configuration));
    handler.loadConfiguration({"HostServices"});
    // The shared pointer outlives the local handler, so callers use the provider after the handler
    // is gone.
    return handler.getObjectRegistry()->getObject<network::IAuthDataProvider>(network::AUTH_DATA_PROVIDER_ID);
}

} // namespace

TEST(HostAuthData, CredentialsComeFromTheEnvironmentOrAreEmpty)
{
    {
        // Both guards stay alive through the provider's creation and the two reads.
        const ScopedEnvironment user("VELMORA_AUTH_USER", "teacher@school.invalid");
        const ScopedEnvironment password("VELMORA_AUTH_PASSWORD", "Kennwort-ä");
        const auto provider = hostProvider();
        EXPECT_EQ(provider->userName(), "teacher@school.invalid");
        EXPECT_EQ(provider->password(), "Kennwort-ä");
    }
    const ScopedEnvironment noUser("VELMORA_AUTH_USER", "");
    const ScopedEnvironment noPassword("VELMORA_AUTH_PASSWORD", "");
    const auto empty = hostProvider();
    EXPECT_EQ(empty->userName(), "");
    EXPECT_EQ(empty->password(), "");
}
