/*
 * Creates the cipher for a kind number. Only CAESAR_BINARY_KIND is known here; another kind
 * throws, so callers get no null result.
 */
#include <Core/EncryptionFactory.h>

#include <Core/BaseException.h>
#include <Core/CaesarBinaryEncryption.h>

namespace JXV {

EncryptionFactory::~EncryptionFactory() = default;

std::shared_ptr<IEncryption> EncryptionFactory::createEncryption(int kind, const QString& key) const
{
    if (kind == CAESAR_BINARY_KIND)
        return std::make_shared<CaesarBinaryEncryption>(key);
    JXV_THROW(BaseException, "Unknown encryption kind " + std::to_string(kind));
}

} // namespace JXV
