/*
 * Keeps the contents of an export in two maps with the same kinds as keys: one holds the blob
 * stores, the other the descriptions. addData puts the bytes into the store of their kind and
 * files the description under the index the store returns, so both sides share one numbering. The
 * readers check the kind first, then answer from one of the maps.
 */
#include <Conveya/ContentExportRepository.h>

#include <Core/BaseException.h>

#include <algorithm>

namespace JXV::conveya {

namespace {

constexpr const char* kRepositorySource = "Libraries/Conveya/impl/ContentExportRepository";

} // namespace

ContentExportRepository::ContentExportRepository(const std::vector<ExportContentType>& types)
{
    // A kind listed twice is harmless, since try_emplace leaves the existing entry as it is.
    for (const ExportContentType type : types) {
        m_blobStores.try_emplace(type);
        m_descriptions.try_emplace(type);
    }
}

void ContentExportRepository::ensureSupported(ExportContentType type) const
{
    if (m_blobStores.find(type) == m_blobStores.end())
        throwAt(kRepositorySource, std::to_string(__LINE__), "ensureSupported",
                "Unsupported content type for this export - no blob store!");
    if (m_descriptions.find(type) == m_descriptions.end())
        throwAt(kRepositorySource, std::to_string(__LINE__), "ensureSupported",
                "Unsupported content type for this export - no description store!");
}

// The store would hash a null pointer like empty bytes, so null is refused before it gets there.
// An empty but non-null blob is accepted.
void ContentExportRepository::ensureValid(const std::shared_ptr<QByteArray>& blob)
{
    if (!blob)
        throwAt(kRepositorySource, std::to_string(__LINE__), "ensureValid", "Nullptr cannot be stored in this repository!");
}

ContentExportDescription ContentExportRepository::addData(ExportContentType type, std::shared_ptr<QByteArray> blob,
                                                          FileSystem::MimeType mimeType)
{
    ensureSupported(type);
    ensureValid(blob);
    // A second reference for the description, because the next line moves blob into the store.
    const std::shared_ptr<QByteArray> bytes = blob;
    UniqueBlobStore::Entry entry = m_blobStores.at(type).addData(std::move(blob));
    // Example: bytes A added as PNG get index 0, bytes B index 1; A added again as JPEG yields
    // index 0, and the PNG description is returned.
    auto& descriptions = m_descriptions.at(type);
    // The first description of these bytes stays, with its MIME type.
    const auto [stored, inserted] =
        descriptions.try_emplace(entry.index, entry.index, entry.key, type, bytes, mimeType);
    (void)inserted;
    return stored->second;
}

ContentExportDescription ContentExportRepository::data(ExportContentType type, std::size_t index) const
{
    ensureSupported(type);
    // An index without a description makes at() throw std::out_of_range.
    return m_descriptions.at(type).at(index);
}

std::vector<ContentExportDescription> ContentExportRepository::allDataByType(ExportContentType type) const
{
    ensureSupported(type);
    const auto& descriptions = m_descriptions.at(type);
    std::vector<ContentExportDescription> result;
    result.reserve(descriptions.size());
    for (const auto& [index, description] : descriptions)
        result.push_back(description);
    // The hash map has no useful order; sorting by index restores the order in which the contents
    // were first added.
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.index() < b.index(); });
    return result;
}

std::shared_ptr<QByteArray> ContentExportRepository::allDataAsBinaryChunkContainerByType(ExportContentType type) const
{
    ensureSupported(type);
    return m_blobStores.at(type).saveAsBinaryChunkContainer();
}

std::shared_ptr<QByteArray>
ContentExportRepository::allDataAsBinaryChunkContainerByTypes(const std::vector<ExportContentType>& types) const
{
    std::vector<const UniqueBlobStore*> stores;
    stores.reserve(types.size());
    // Every kind is checked before any blob is gathered, so an unsupported one fails early.
    for (const ExportContentType type : types) {
        ensureSupported(type);
        stores.push_back(&m_blobStores.at(type));
    }
    // Removes duplicates across kinds. Images A, B and sounds B, C give the chunks A, B, C, so C
    // has index 1 in its own store but is chunk 2 here.
    UniqueBlobStore combined;
    for (const UniqueBlobStore* store : stores)
        for (const auto& blob : store->allData())
            combined.addData(blob);
    return combined.saveAsBinaryChunkContainer();
}

} // namespace JXV::conveya
