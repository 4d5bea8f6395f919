// The secrets the system may use, each from the environment or the user's secrets file, else empty.
#pragma once

#include <Core/CoreExport.h>

#include <QString>

namespace JXV::secrets {

// The secrets the system may use. None is built in: each comes from the environment or from the
// user's secrets file, and is empty when neither holds it.
enum class SecretId
{
    AuthServiceClientSecret,
    AuthServiceStagingClientSecret,
    // The key part of scrambled user-content backups; installations given the same value (or none)
    // read each other's backups.
    UserContentBackupKey,
    // The two parts of the key of scrambled document backups, which joins them around a fixed number.
    DocumentBackupKeyHead,
    DocumentBackupKeyTail,
};

// The environment variable that holds a secret; it wins over the secrets file.
JXV_CORE_EXPORT const char* environmentName(SecretId id);
// The key of a secret in the secrets file, a JSON object of texts.
const char* fileKey(SecretId id);
// The secrets file: "velmora/secrets.json" in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config).
JXV_CORE_EXPORT QString secretsFilePath();

// The stored secret, or an empty text.
JXV_CORE_EXPORT QString value(SecretId id);

} // namespace JXV::secrets
