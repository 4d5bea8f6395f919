// The root object of a JSON file or blob, its syntax version checked, and the reasons a file fails to load.
#pragma once

#include <Core/BaseException.h>
#include <Core/CoreExport.h>
#include <Core/FileSystem/IPath.h>
#include <Core/Version.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV {

// Why a file could not be loaded; the numbers are shared with the user interface, stored as int.
struct FileLoadReason
{
    enum Value : int
    {
        Undefined = 0,
        InternalFile = 1,
        Corrupted = 2,
        Empty = 3,
        NewerVersion = 5,
        NotFound = 7,
        PdfFile = 8,
        ZipFile = 9,
        TooBig = 10,
        NoAccess = 11,
        InvalidVersionNumber = 12,
        StructureFileMissing = 13,
        // An encrypted backup without the right to decrypt it.
        EncryptedBackup = 14,
        UnknownException = 15,
        UnknownReason = 16,
        UndecodableAudio = 17,
        WrongHeader = 18,
        CompatibilityModeText = 19,
    };
};

struct FileLoadError
{
    int reason = FileLoadReason::Undefined;
    std::string detail;
    Version requiredVersion;
};

// One or more files that could not be loaded, each with its reason.
class JXV_CORE_EXPORT FileLoadException : public BaseException
{
public:
    static constexpr const char* UNDEFINED_FILE_TYPE = "WFT_UNDEFINED";

    FileLoadException(int reason, const std::string& fileName, const std::string& fileType,
                      const Version& requiredVersion, const Version& availableVersion);
    FileLoadException(const FileLoadError& error, const std::string& fileName, const std::string& fileType);
    FileLoadException(const FileLoadException&) = default;
    FileLoadException& operator=(const FileLoadException&) = default;
    // Defined once in libCore, so every library catches the same type.
    ~FileLoadException() override;

    std::vector<std::pair<std::string, FileLoadError>> errors;
    std::string fileType;
    Version availableVersion;
};

// The largest JSON document the readers parse; a bigger one is refused as too big.
inline constexpr std::int64_t MAX_JSON_DOCUMENT_BYTES = std::int64_t(16) * 1024 * 1024;

// The root object of a JSON blob (empty for an array root). syntaxVersion receives the document's
// "SyntaxVersion" ("1.0" when missing); a newer one than supported is refused with reason 12, bytes
// that hold no JSON document with reason 3. fileName only names the source in errors.
JXV_CORE_EXPORT QJsonObject rootNodeOfJsonBlob(const std::shared_ptr<QByteArray>& blob, const QString& fileName,
                                               const Version& supportedSyntaxVersion, Version& syntaxVersion);

// The same for a file read through its path: a missing file gives reason 7, an empty one reason 3;
// an empty pointer throws BaseException "No file defined".
JXV_CORE_EXPORT QJsonObject rootNodeOfJsonFile(const std::shared_ptr<FileSystem::IPath>& file, const Version& supportedSyntaxVersion,
                                               Version& syntaxVersion);
JXV_CORE_EXPORT QJsonObject rootNodeOfJsonFile(const std::shared_ptr<FileSystem::IPath>& file, const Version& supportedSyntaxVersion);

} // namespace JXV
