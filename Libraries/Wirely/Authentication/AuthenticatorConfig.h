// AuthenticatorConfig, one configured authenticator: its id, what to make and which stored secret it uses.
#pragma once

#include <Wirely/WirelyExport.h>

#include <Core/Secrets.h>

#include <QString>

#include <string>
#include <vector>

namespace JXV::network {

// What kind of authenticator to make.
struct RequestAuthenticatorDescription
{
    // Only "AuthTokenServiceRequestAuthenticator" is known.
    std::string authenticatorType;
    QString tokenUrl;
};

// One configured authenticator: the id requests name, what to make, and which stored secret it uses.
struct AuthenticatorConfig
{
    std::string id;
    RequestAuthenticatorDescription description;
    secrets::SecretId secretId;
};

JXV_WIRELY_EXPORT extern const std::string DV_AUTH_SERVICE_STAGING;

// The built-in authenticators "DV_AUTH_SERVICE" and "DV_AUTH_SERVICE_STAGING", made on the first call.
// Their token URLs point at the authorization service unless VELMORA_AUTH_TOKEN_URL and
// VELMORA_AUTH_STAGING_TOKEN_URL name others (a loopback server in tests).
JXV_WIRELY_EXPORT const std::vector<AuthenticatorConfig>& defaultRequestAuthenticatorConfigs();

} // namespace JXV::network
