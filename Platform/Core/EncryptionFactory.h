// EncryptionFactory, which makes the application's byte scramblers by kind and key.
#pragma once

#include <Core/CoreExport.h>
#include <Core/IEncryptionFactory.h>

namespace JXV {

// Made on the spot where a file is scrambled or restored, or fetched from the registry.
class JXV_CORE_EXPORT EncryptionFactory : public IEncryptionFactory, public AbstractRegisteredObject
{
public:
    EncryptionFactory() = default;
    ~EncryptionFactory() override;

    std::shared_ptr<IEncryption> createEncryption(int kind, const QString& key) const override;
};

} // namespace JXV
