// QvDocumentContentFactory, legacy worksheet documents ("mvd") and templates ("qvt") as contents.
#pragma once

#include <Trovia/QvDocumentDefines.h>
#include <Trovia/TroviaExport.h>

#include <Content/AbstractContentFactory.h>

#include <QDataStream>
#include <QImage>
#include <QMap>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::trovia {

// Legacy worksheet documents ("mvd") and templates ("qvt") as contents, described by the info header at
// the start of the file: page count, categories (as tags), file version and preview picture. The
// document itself is never parsed, and only the header's bytes are read.
class JXV_TROVIA_EXPORT QvDocumentContentFactory : public content::AbstractContentFactory<CMorvikDoc*, QImage>
{
public:
    static constexpr const char* ID = "QV_DOCUMENT_CONTENT_FACTORY_ID";
    static constexpr int BASE_PREVIEW_SIZE = 400;
    // Versions from which the header follows the version field, and from which a magic number precedes it.
    static constexpr int FIRST_HEADER_VERSION = 41;
    static constexpr int FIRST_MAGIC_VERSION = 45;

    explicit QvDocumentContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration);

    // Whether the file is a template: suffix "jxvtemplate" or "qvt", compared exactly.
    bool isTemplate(const std::shared_ptr<FileSystem::IPath>& path) const;

    // Adds what the file's header holds: "File version" always, "Preview size", the page count and the
    // categories when the version has a header. Throws FileLoadException: reason 7 for a missing file,
    // reason 2 for a header that contradicts itself or declares more bytes than the file holds.
    void extractMetaData(const std::shared_ptr<FileSystem::IPath>& path, std::uint64_t& pageCount,
                         QMap<QString, QVariant>& metaData, std::vector<QString>& categories) const;

    // Read from a stream placed after the magic number: the header up to the preview size, and the
    // header with the preview picture fitted into the preview square (null when it does not decode or
    // is larger than a picture may be).
    void readFileInfoHeader(QDataStream& stream, std::uint64_t& pageCount, QMap<QString, QVariant>& metaData,
                            std::vector<QString>& categories) const;
    void readFileInfoHeader(QDataStream& stream, QImage& image) const;

    // The document is never loaded: a null document is delivered at once.
    void extractData(const std::shared_ptr<FileSystem::IPath>& path, const DataCallback& callback) const override;
    // The header's picture, a null picture when the version has none.
    void extractPreview(const std::shared_ptr<FileSystem::IPath>& path, const PreviewCallback& callback) const override;

protected:
    std::shared_ptr<content::IContent> createContentInternally(
        const QString& name, const std::shared_ptr<FileSystem::IPath>& path,
        const std::shared_ptr<FileSystem::IPath>& previewPath,
        const std::shared_ptr<content::VariableData<CMorvikDoc*>>& data,
        const std::shared_ptr<content::VariableData<QImage>>& preview, bool flag) const override;
};

} // namespace JXV::trovia
