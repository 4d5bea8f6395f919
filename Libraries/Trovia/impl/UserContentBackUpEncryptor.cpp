#include <Trovia/UserContentBackUpEncryptor.h>

#include <Core/CaesarBinaryEncryption.h>
#include <Core/Secrets.h>

#include <memory>

namespace JXV::content::al {

namespace {

// Appended to the stored key part; every build that reads the others' backups uses the same.
constexpr const char* keyDigits = "37";

std::shared_ptr<IEncryption> backupScrambler()
{
    const QString key = secrets::value(secrets::SecretId::UserContentBackupKey) + QLatin1String(keyDigits);
    return std::make_shared<CaesarBinaryEncryption>(key);
}

} // namespace

UserContentBackUpEncryptor::UserContentBackUpEncryptor()
    : FileEncrypter(backupScrambler(), ID, QString::fromLatin1(SUFFIX),
                    {{QStringLiteral("zip"), QString::fromLatin1(SUFFIX)}}, CHUNK_SIZE)
{
    UserContentBackUpEncryptor::enableDecryption(false);
}

void UserContentBackUpEncryptor::enableDecryption(bool enabled)
{
    FileEncrypter::enableDecryption(enabled);
}

} // namespace JXV::content::al
