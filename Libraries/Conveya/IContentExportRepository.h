// IContentExportRepository, the contents of a board export, kept once per kind, as chunk containers.
#pragma once

#include <Conveya/ContentExportDescription.h>

#include <memory>
#include <vector>

namespace JXV::conveya {

// The contents of a board export, kept once per kind and written as chunk containers.
class IContentExportRepository
{
public:
    virtual ~IContentExportRepository() = default;

    virtual ContentExportDescription addData(ExportContentType type, std::shared_ptr<QByteArray> blob,
                                             FileSystem::MimeType mimeType) = 0;
    virtual ContentExportDescription data(ExportContentType type, std::size_t index) const = 0;
    // Sorted by index.
    virtual std::vector<ContentExportDescription> allDataByType(ExportContentType type) const = 0;
    virtual std::shared_ptr<QByteArray> allDataAsBinaryChunkContainerByType(ExportContentType type) const = 0;
    // One container of the blobs of all given kinds, in that order; bytes an earlier kind brought in
    // take no second chunk.
    virtual std::shared_ptr<QByteArray> allDataAsBinaryChunkContainerByTypes(const std::vector<ExportContentType>& types) const = 0;
};

} // namespace JXV::conveya
