// UserContentBackUpEncryptor, which scrambles user-content backups ("zip" to "ucbackup") and restores them.
#pragma once

#include <Trovia/TroviaExport.h>

#include <Core/FileEncrypter.h>

#include <cstdint>
#include <string>

namespace JXV::content::al {

// Scrambles user-content backups (a "zip" becomes a "ucbackup") and restores them. Scrambling
// keeps the backup from being opened by accident; it promises no confidentiality. Restoring is off
// until enableDecryption(true).
class JXV_TROVIA_EXPORT UserContentBackUpEncryptor : public FileEncrypter
{
public:
    static constexpr const char* ID = "UserContentBackUp";
    static constexpr const char* SUFFIX = "ucbackup";
    static constexpr std::int64_t CHUNK_SIZE = 10485760;

    UserContentBackUpEncryptor();
    ~UserContentBackUpEncryptor() override = default;

    void enableDecryption(bool enabled) override;
};

} // namespace JXV::content::al
