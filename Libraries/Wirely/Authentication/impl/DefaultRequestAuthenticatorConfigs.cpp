/*
 * Builds the built-in authenticator configurations, each joining an id to an authenticator type, a
 * token endpoint and the id of its client secret. The endpoint comes from an environment variable
 * if that is set and not empty, else from the compiled-in address.
 */
#include <Wirely/Authentication/AuthenticatorConfig.h>

#include <QtGlobal>

namespace JXV::network {

const std::string DV_AUTH_SERVICE_STAGING = "DV_AUTH_SERVICE_STAGING";

namespace {

// The endpoint of the deployment unless the environment names another one.
QString tokenUrl(const char* environmentName, const char* deployed)
{
    const QString configured = qEnvironmentVariable(environmentName);
    return configured.isEmpty() ? QString::fromLatin1(deployed) : configured;
}

std::vector<AuthenticatorConfig> makeDefaultConfigs()
{
    const std::string type = "AuthTokenServiceRequestAuthenticator";
    return {
        {"DV_AUTH_SERVICE",
         {type, tokenUrl("VELMORA_AUTH_TOKEN_URL", "https://auth.invalid/api/v1/auth/token")},
         secrets::SecretId::AuthServiceClientSecret},
        {DV_AUTH_SERVICE_STAGING,
         {type, tokenUrl("VELMORA_AUTH_STAGING_TOKEN_URL", "https://auth-staging.invalid/api/v1/auth/token")},
         secrets::SecretId::AuthServiceStagingClientSecret},
    };
}

} // namespace

const std::vector<AuthenticatorConfig>& defaultRequestAuthenticatorConfigs()
{
    // Built once, on the first call: an environment variable changed later has no effect, and the
    // returned reference stays valid between calls.
    static const std::vector<AuthenticatorConfig> configs = makeDefaultConfigs();
    return configs;
}

} // namespace JXV::network
