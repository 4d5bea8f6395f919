// ZadozudevBackUpEncryptor, the scrambled backups of documents: "jxvdoc" files become "jxvbackup" ones.
#pragma once

#include <Transfold/TransfoldExport.h>

#include <Core/FileEncrypter.h>

namespace JXV::Zadozudev {

// The scrambled backups of documents: "jxvdoc" files become "jxvbackup" ones. The key is built at
// each construction from the secret store and kept nowhere else; restoring starts switched off.
class JXV_TRANSFOLD_EXPORT ZadozudevBackUpEncryptor : public FileEncrypter
{
public:
    static constexpr const char* ID = "ZadozudevBackUp";
    static constexpr const char* SUFFIX = "backup";
    static constexpr std::int64_t CHUNK_SIZE = std::int64_t(10) * 1024 * 1024;

    ZadozudevBackUpEncryptor();

    void enableDecryption(bool enabled) override;
};

} // namespace JXV::Zadozudev
