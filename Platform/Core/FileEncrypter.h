// FileEncrypter, which makes scrambled copies of files and restores them, checked by length and SHA-256.
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileSystem/IPath.h>
#include <Core/IEncryption.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV {

// Makes scrambled copies of files and restores them. A scrambled file starts with a header holding
// the plain length and the plain bytes' SHA-256, so a damaged or foreign file fails to restore
// loudly instead of giving wrong bytes. Files are streamed piece by piece (chunkSize bytes) and
// written whole or not at all.
class JXV_CORE_EXPORT FileEncrypter
{
public:
    using SuffixPair = std::pair<QString, QString>;

    // suffixPairs: (plain suffix, scrambled suffix); a copy takes the other suffix of its pair, a file
    // of no pair takes encryptedSuffix when scrambled.
    FileEncrypter(std::shared_ptr<IEncryption> encryption, std::string id, QString encryptedSuffix,
                  std::vector<SuffixPair> suffixPairs, std::int64_t chunkSize);
    virtual ~FileEncrypter() = default;

    const std::string& id() const { return m_id; }

    // Restores the scrambled source into targetFolder as name (the source's base name when empty)
    // with the plain suffix; overwrite allows replacing a file there. Gives the written path; throws
    // BaseException when decryption is off, the source is not a scrambled file of this kind, is
    // damaged, or the target cannot be written (nothing is left at the target then).
    virtual std::shared_ptr<FileSystem::IPath> copyDecrypted(const std::shared_ptr<const FileSystem::IPath>& source,
                                                             const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                             const QString& name, bool overwrite) const;
    // Whether a file of that suffix can be restored now: decryption is on and the suffix is a
    // scrambled one.
    virtual bool supportsSuffixForDecryption(const QString& suffix) const;
    virtual void enableDecryption(bool enabled) { m_decryptionEnabled = enabled; }
    bool isDecryptionEnabled() const { return m_decryptionEnabled; }

    // Writes a scrambled copy of source into targetFolder as name with the scrambled suffix. Gives
    // the written path or throws BaseException.
    std::shared_ptr<FileSystem::IPath> copyEncrypted(const std::shared_ptr<const FileSystem::IPath>& source,
                                                     const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                     const QString& name, bool overwrite) const;
    // copyEncrypted, then the written file is read back: its header must be the one written and its
    // bytes must decipher to the source's, compared piece by piece (no restored file, no second
    // hash). Throws BaseException when they differ; the scrambled file is left in place then.
    std::shared_ptr<FileSystem::IPath> copyEncryptedAndCheck(const std::shared_ptr<const FileSystem::IPath>& source,
                                                             const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                             const QString& name, bool overwrite) const;

    // The scrambled suffix a copy of a file with plainSuffix takes, and the plain suffix a restored
    // copy of a file with scrambledSuffix takes (empty when no pair names it).
    QString scrambledSuffixFor(const QString& plainSuffix) const;
    QString plainSuffixFor(const QString& scrambledSuffix) const;

    // The header's size: 8 bytes of mark, 8 of plain length, 32 of SHA-256.
    static constexpr std::int64_t headerSize = 48;

private:
    // Writes the scrambled copy; gives its path and the header written.
    std::pair<std::shared_ptr<FileSystem::IPath>, QByteArray>
    writeScrambled(const std::shared_ptr<const FileSystem::IPath>& source,
                   const std::shared_ptr<const FileSystem::IPath>& targetFolder, const QString& name, bool overwrite) const;
    void checkScrambled(const QString& scrambledPath, const QByteArray& header, const QString& plainPath) const;
    std::shared_ptr<FileSystem::IPath> targetPath(const std::shared_ptr<const FileSystem::IPath>& source,
                                                  const std::shared_ptr<const FileSystem::IPath>& targetFolder,
                                                  const QString& name, const QString& suffix, bool overwrite) const;

    std::shared_ptr<IEncryption> m_encryption;
    std::string m_id;
    QString m_encryptedSuffix;
    std::vector<SuffixPair> m_suffixPairs;
    std::int64_t m_chunkSize;
    bool m_decryptionEnabled = false;
};

} // namespace JXV
