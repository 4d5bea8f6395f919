// IEncryptionFactory ("ENCRYPTION_FACTORY_ID"), which makes the application's byte scramblers by kind and key.
#pragma once

#include <Core/IEncryption.h>
#include <Core/IRegisteredObject.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace JXV {

// Makes the byte scramblers of the application by kind and key ("ENCRYPTION_FACTORY_ID").
class IEncryptionFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "ENCRYPTION_FACTORY_ID";
    // CaesarBinaryEncryption over the whole byte block, no header.
    static constexpr int CAESAR_BINARY_KIND = 1;

    // The scrambler of the kind with the key; an unknown kind throws BaseException.
    virtual std::shared_ptr<IEncryption> createEncryption(int kind, const QString& key) const = 0;

    // The whole block scrambled or restored in one piece.
    QByteArray encrypt(int kind, const QString& key, QByteArray bytes) const
    {
        createEncryption(kind, key)->encrypt(bytes.data(), bytes.size(), 0);
        return bytes;
    }
    QByteArray decrypt(int kind, const QString& key, QByteArray bytes) const
    {
        createEncryption(kind, key)->decrypt(bytes.data(), bytes.size(), 0);
        return bytes;
    }
};

} // namespace JXV
