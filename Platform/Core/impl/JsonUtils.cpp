/*
 * Reads the root object of a JSON document from a file or from memory and checks its syntax
 * version. The file variant tests existence and size, reads the bytes and hands them to the blob
 * variant, which parses them and compares versions. Refusals are logged as a warning and then
 * thrown, mostly as FileLoadException with a reason code.
 */
#include <Core/JsonUtils.h>

#include <QJsonDocument>
#include <QJsonValue>

namespace JXV {

namespace {

constexpr const char* JSON_UTILS_SOURCE = "Libraries/Core/JsonUtils";

// A template taking the exception by value, so the throw keeps its concrete type and callers can
// catch FileLoadException itself.
template <class Exception>
[[noreturn]] void throwFromJsonUtils(Exception exception, int line, const char* function)
{
    const std::string lineText = std::to_string(line);
    Logger::warning() << throwSitePrefix(JSON_UTILS_SOURCE, lineText, function) << "Exception thrown! "
                      << exception.what();
    exception.setSourceLocation(JSON_UTILS_SOURCE, lineText, function);
    throw exception;
}

// Line and function come from the caller, since __LINE__ used here would name this helper instead.
[[noreturn]] void throwFileLoad(int reason, const QString& fileName, int line, const char* function)
{
    throwFromJsonUtils(FileLoadException(reason, fileName.toStdString(), FileLoadException::UNDEFINED_FILE_TYPE,
                                         Version(), Version()),
                       line, function);
}

} // namespace

// A delegating constructor cannot initialise members as well, so availableVersion is assigned in
// the body.
FileLoadException::FileLoadException(int reason, const std::string& fileName, const std::string& fileType,
                                     const Version& requiredVersion, const Version& availableVersion)
    : FileLoadException(FileLoadError{reason, {}, requiredVersion}, fileName, fileType)
{
    this->availableVersion = availableVersion;
}

FileLoadException::FileLoadException(const FileLoadError& error, const std::string& fileName,
                                     const std::string& fileType)
    : BaseException("File load error: " + fileName), errors{{fileName, error}}, fileType(fileType)
{
}

FileLoadException::~FileLoadException() = default;

QJsonObject rootNodeOfJsonBlob(const std::shared_ptr<QByteArray>& blob, const QString& fileName,
                               const Version& supportedSyntaxVersion, Version& syntaxVersion)
{
    // A document beyond the cap is refused before Qt builds its tree for it.
    if (blob && blob->size() > MAX_JSON_DOCUMENT_BYTES)
        throwFileLoad(FileLoadReason::TooBig, fileName, __LINE__, "rootNodeOfJsonBlob");
    const QJsonDocument document = blob ? QJsonDocument::fromJson(*blob) : QJsonDocument();
    // A null blob and text that does not parse both end here, reported as Empty.
    if (document.isEmpty())
        throwFileLoad(FileLoadReason::Empty, fileName, __LINE__, "rootNodeOfJsonBlob");

    const QJsonObject root = document.object();
    const auto found = root.constFind(QStringLiteral("SyntaxVersion"));
    // A document without the field counts as 1.0. The output is set before the check, so the
    // caller has the version even when the document is refused; an equal version passes.
    syntaxVersion = found == root.constEnd() ? Version(QStringLiteral("1.0")) : Version(found.value().toString());
    if (supportedSyntaxVersion < syntaxVersion)
        throwFileLoad(FileLoadReason::InvalidVersionNumber, fileName, __LINE__, "rootNodeOfJsonBlob");
    return root;
}

QJsonObject rootNodeOfJsonFile(const std::shared_ptr<FileSystem::IPath>& file, const Version& supportedSyntaxVersion,
                               Version& syntaxVersion)
{
    if (!file)
        throwFromJsonUtils(BaseException("No file defined"), __LINE__, "rootNodeOfJsonFile");
    const QString resolved = file->toString();
    if (!file->exists())
        throwFileLoad(FileLoadReason::NotFound, resolved, __LINE__, "rootNodeOfJsonFile");
    if (file->isEmpty() || file->size() <= 0)
        throwFileLoad(FileLoadReason::Empty, resolved, __LINE__, "rootNodeOfJsonFile");
    if (file->size() > MAX_JSON_DOCUMENT_BYTES)
        throwFileLoad(FileLoadReason::TooBig, resolved, __LINE__, "rootNodeOfJsonFile");

    // One byte past the cap tells a file that grew since its size was asked.
    auto bytes = file->readAll(MAX_JSON_DOCUMENT_BYTES + 1, QString());
    // A failed read becomes an empty blob, which the blob variant reports as Empty.
    if (!bytes)
        bytes = std::make_shared<QByteArray>();
    return rootNodeOfJsonBlob(bytes, resolved, supportedSyntaxVersion, syntaxVersion);
}

QJsonObject rootNodeOfJsonFile(const std::shared_ptr<FileSystem::IPath>& file, const Version& supportedSyntaxVersion)
{
    // Only the version's value is dropped; the check against the supported one still applies.
    Version ignored;
    return rootNodeOfJsonFile(file, supportedSyntaxVersion, ignored);
}

} // namespace JXV
