/*
 * Finds the text of a secret by its id. value() asks the environment first and falls back to a
 * JSON file in the user's configuration folder, so a variable overrides the file. One table gives
 * each id its variable name and its member name in the file. A secret found in neither place comes
 * back as an empty string, with a warning only when the file exists but cannot be used.
 */
#include <Core/Secrets.h>

#include <Core/BaseException.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace JXV::secrets {

namespace {

struct StoredSecret
{
    SecretId id;
    const char* environmentName;
    const char* fileKey;
};

constexpr StoredSecret STORED_SECRETS[] = {
    {SecretId::AuthServiceClientSecret, "VELMORA_AUTH_CLIENT_SECRET", "AuthServiceClientSecret"},
    {SecretId::AuthServiceStagingClientSecret, "VELMORA_AUTH_STAGING_CLIENT_SECRET", "AuthServiceStagingClientSecret"},
    {SecretId::UserContentBackupKey, "VELMORA_USER_CONTENT_BACKUP_KEY", "UserContentBackupKey"},
    {SecretId::DocumentBackupKeyHead, "VELMORA_DOCUMENT_BACKUP_KEY_HEAD", "DocumentBackupKeyHead"},
    {SecretId::DocumentBackupKeyTail, "VELMORA_DOCUMENT_BACKUP_KEY_TAIL", "DocumentBackupKeyTail"},
};

// Null for an id without a row; environmentName() and fileKey() turn that into an empty text, so
// their callers may dereference the result.
const StoredSecret* storedSecret(SecretId id)
{
    for (const StoredSecret& secret : STORED_SECRETS)
        if (secret.id == id)
            return &secret;
    return nullptr;
}

// A secrets file holds a few short texts; anything larger is not one.
constexpr qint64 MAX_SECRETS_FILE_SIZE = 64 * 1024;

QString fromSecretsFile(SecretId id)
{
    QFile file(secretsFilePath());
    if (!file.exists())
        return {};
    // The size is checked before anything is read, and the read below is capped as well, in case
    // the file grows in between.
    if (file.size() > MAX_SECRETS_FILE_SIZE || !file.open(QIODevice::ReadOnly)) {
        JXV_WARN("Secrets file unreadable or too large: " + file.fileName().toStdString());
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.read(MAX_SECRETS_FILE_SIZE), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        JXV_WARN("Secrets file is not a JSON object: " + file.fileName().toStdString());
        return {};
    }
    // A member of another type than text holds no secret.
    return document.object().value(QLatin1String(fileKey(id))).toString();
}

} // namespace

const char* environmentName(SecretId id)
{
    const StoredSecret* secret = storedSecret(id);
    return secret ? secret->environmentName : "";
}

const char* fileKey(SecretId id)
{
    const StoredSecret* secret = storedSecret(id);
    return secret ? secret->fileKey : "";
}

QString secretsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velmora/secrets.json");
}

QString value(SecretId id)
{
    const char* name = environmentName(id);
    // An id without a variable name skips the environment, and a variable that is set but empty
    // counts as absent.
    if (*name && qEnvironmentVariableIsSet(name)) {
        const QString fromEnvironment = qEnvironmentVariable(name);
        if (!fromEnvironment.isEmpty())
            return fromEnvironment;
    }
    return fromSecretsFile(id);
}

} // namespace JXV::secrets
