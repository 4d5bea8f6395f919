// ContentExportRepository, which keeps each distinct content once per kind, with a description of each.
#pragma once

#include <Conveya/ConveyaExport.h>
#include <Conveya/IContentExportRepository.h>
#include <Conveya/impl/UniqueBlobStore.h>

#include <unordered_map>

namespace JXV::conveya {

// Keeps each distinct content once per kind, with a description of each, for the kinds given at
// construction; only grows.
class JXV_CONVEYA_EXPORT ContentExportRepository : public IContentExportRepository
{
public:
    explicit ContentExportRepository(const std::vector<ExportContentType>& types);

    ContentExportDescription addData(ExportContentType type, std::shared_ptr<QByteArray> blob,
                                     FileSystem::MimeType mimeType) override;
    ContentExportDescription data(ExportContentType type, std::size_t index) const override;
    std::vector<ContentExportDescription> allDataByType(ExportContentType type) const override;
    std::shared_ptr<QByteArray> allDataAsBinaryChunkContainerByType(ExportContentType type) const override;
    std::shared_ptr<QByteArray> allDataAsBinaryChunkContainerByTypes(const std::vector<ExportContentType>& types) const override;

    void ensureSupported(ExportContentType type) const;
    static void ensureValid(const std::shared_ptr<QByteArray>& blob);

private:
    std::unordered_map<ExportContentType, std::unordered_map<std::size_t, ContentExportDescription>> m_descriptions;
    std::unordered_map<ExportContentType, UniqueBlobStore> m_blobStores;
};

} // namespace JXV::conveya
