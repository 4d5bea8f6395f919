/*
 * Turns a worksheet into blobs: its JSON with references to the contents, and chunk containers
 * with the contents themselves. The blobs come from separate calls and fit together only through
 * the chunk numbers, so pictures and sounds must be taken in the same order in both. The worksheet
 * is held weakly and locked anew in each call.
 */
#include "ChalkonParceloPackager.h"

#include <Conveya/Chalkon/ChalkonZadozudev.h>
#include <Conveya/impl/FileTypes.h>

#include <Core/BaseException.h>

#include <map>

namespace JXV::conveya {

namespace {

constexpr const char* kParceloPackagerSource = "Libraries/Conveya/Chalkon/ChalkonParceloPackager";

// Chunk numbers of the content container: pictures, then sounds, bytes met before taking the chunk
// they were first given, exactly as the container of (Image, Audio) is built.
class ContentChunkNumbers
{
public:
    std::size_t numberOf(const QString& key)
    {
        // The size is taken before the insertion, so a new key gets the next free number and a
        // known one keeps its own: a, b, a gives 0, 1, 0.
        return m_chunks.try_emplace(key, m_chunks.size()).first->second;
    }

private:
    std::map<QString, std::size_t> m_chunks;
};

// Without contentChunks the description's own index serves as the chunk number.
void appendReferences(nlohmann::ordered_json& node, const std::vector<ContentExportDescription>& descriptions,
                      ContentChunkNumbers* contentChunks)
{
    // A list the worksheet lacks is packed empty rather than null.
    if (node.is_null())
        node = nlohmann::ordered_json::array();
    for (const ContentExportDescription& description : descriptions) {
        const FileType& fileType = fileTypeOf(description.mimeType());
        nlohmann::ordered_json reference;
        reference["objectID"] = description.index();
        reference["contentChunkIndex"] = contentChunks ? contentChunks->numberOf(description.key()) : description.index();
        reference["fileName"] = description.key().toStdString() + fileType.extension;
        node.push_back(std::move(reference));
    }
}

} // namespace

ChalkonParceloPackager::ChalkonParceloPackager(std::shared_ptr<const ChalkonZadozudev> zadozudev)
    : m_zadozudev(std::move(zadozudev))
{
}

// Throws if the worksheet is gone. The pointer returned keeps it alive while the caller works with
// it.
std::shared_ptr<const ChalkonZadozudev> ChalkonParceloPackager::lockedZadozudev(const char* function) const
{
    auto zadozudev = m_zadozudev.lock();
    if (!zadozudev)
        throwAt(kParceloPackagerSource, std::to_string(__LINE__), function, "zadozudev is not available, but required!");
    return zadozudev;
}

std::shared_ptr<QByteArray> ChalkonParceloPackager::zadozudevAsBlob()
{
    const auto zadozudev = lockedZadozudev("zadozudevAsBlob");
    // A separate JSON value, so the references added below do not end up in the worksheet.
    nlohmann::ordered_json json = zadozudev->zadozudev();
    // Shared by pictures and sounds: after three distinct pictures, 0 to 2, the first new sound
    // gets 3.
    ContentChunkNumbers contentChunks;
    appendReferences(json[ChalkonZadozudev::s_imageContentJsonPtr()], zadozudev->contentByType(ExportContentType::Image),
                     &contentChunks);
    appendReferences(json[ChalkonZadozudev::s_audioContentJsonPtr()], zadozudev->contentByType(ExportContentType::Audio),
                     &contentChunks);
    // Thumbnails have a container of their own and do not take part in the shared numbering.
    appendReferences(json[ChalkonZadozudev::s_thumbnailContentJsonPtr()],
                     zadozudev->contentByType(ExportContentType::Thumbnail), nullptr);
    const std::string text = json.dump();
    return std::make_shared<QByteArray>(text.data(), static_cast<int>(text.size()));
}

std::shared_ptr<QByteArray> ChalkonParceloPackager::contentDataChunksAsBlob()
{
    return lockedZadozudev("contentDataChunksAsBlob")
        ->contentAsChunkContainerByTypes({ExportContentType::Image, ExportContentType::Audio});
}

std::shared_ptr<QByteArray> ChalkonParceloPackager::thumbnailDataChunksAsBlob()
{
    return lockedZadozudev("thumbnailDataChunksAsBlob")->contentAsChunkContainerByType(ExportContentType::Thumbnail);
}

} // namespace JXV::conveya
