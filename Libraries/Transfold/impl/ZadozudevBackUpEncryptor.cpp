/*
 * Sets up a FileEncrypter for document backups with a key joined from stored parts, the pair of
 * suffixes and the chunk size, and leaves decryption off until enableDecryption turns it on.
 */
#include <Transfold/ZadozudevBackUpEncryptor.h>

#include <Hostwork/DocumentSuffixes.h>

#include <Core/CaesarBinaryEncryption.h>
#include <Core/Secrets.h>

namespace JXV::Zadozudev {

namespace {

namespace Suffixes = JXV::uibase::DocumentSuffixes;

// The number between the two stored parts of the key.
constexpr int KEY_JOINT = 47;

std::shared_ptr<IEncryption> documentBackupScrambler()
{
    // The order is head, joint as decimal text, tail. Changing any of them gives another key,
    // which would not fit backups already written.
    return std::make_shared<CaesarBinaryEncryption>(secrets::value(secrets::SecretId::DocumentBackupKeyHead)
                                                    + QString::number(KEY_JOINT)
                                                    + secrets::value(secrets::SecretId::DocumentBackupKeyTail));
}

} // namespace

ZadozudevBackUpEncryptor::ZadozudevBackUpEncryptor()
    : FileEncrypter(documentBackupScrambler(), ID, QString::fromLatin1(SUFFIX),
                    {{QString::fromLatin1(Suffixes::JXVDOC), QString::fromLatin1(Suffixes::JXVBACKUP)}}, CHUNK_SIZE)
{
    FileEncrypter::enableDecryption(false);
}

void ZadozudevBackUpEncryptor::enableDecryption(bool enabled) { FileEncrypter::enableDecryption(enabled); }

} // namespace JXV::Zadozudev
