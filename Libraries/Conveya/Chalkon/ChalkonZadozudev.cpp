/*
 * Holds a board worksheet as one JSON document and passes all handling of its contents on to the
 * shared repository. The two sides are not linked here: addContent stores bytes but leaves the
 * JSON alone, so the content arrays stay empty until someone fills them, in a copy or through
 * updateZadozudev.
 */
#include "ChalkonZadozudev.h"

namespace JXV::conveya {

using json_pointer = nlohmann::ordered_json::json_pointer;

const json_pointer& ChalkonZadozudev::s_contentJsonPtr()
{
    static const json_pointer pointer("/content");
    return pointer;
}

const json_pointer& ChalkonZadozudev::s_audioContentJsonPtr()
{
    // Appends a token to "/content", giving "/content/audioContent". The base comes from a
    // function call, so it is built before this pointer whatever the order of first use.
    static const json_pointer pointer = s_contentJsonPtr() / "audioContent";
    return pointer;
}

const json_pointer& ChalkonZadozudev::s_imageContentJsonPtr()
{
    static const json_pointer pointer = s_contentJsonPtr() / "imageContent";
    return pointer;
}

const json_pointer& ChalkonZadozudev::s_thumbnailContentJsonPtr()
{
    static const json_pointer pointer = s_contentJsonPtr() / "thumbnailContent";
    return pointer;
}

ChalkonZadozudev::ChalkonZadozudev(const std::string& id, const nlohmann::ordered_json& metadata,
                                   std::shared_ptr<IContentExportRepository> repository)
    : m_id(id), m_repository(std::move(repository))
{
    // The JSON starts as null; this first write through a pointer makes it an object and creates
    // "content" on the way. Members keep their insertion order, so the order of these statements
    // is the order in the output.
    m_json[s_imageContentJsonPtr()] = nlohmann::ordered_json::array();
    m_json[s_audioContentJsonPtr()] = nlohmann::ordered_json::array();
    m_json[s_thumbnailContentJsonPtr()] = nlohmann::ordered_json::array();
    m_json["metadata"] = metadata;
}

ContentExportDescription ChalkonZadozudev::addContent(ExportContentType type, std::shared_ptr<QByteArray> bytes,
                                                      FileSystem::MimeType mimeType)
{
    return m_repository->addData(type, std::move(bytes), mimeType);
}

std::vector<ContentExportDescription> ChalkonZadozudev::contentByType(ExportContentType type) const
{
    return m_repository->allDataByType(type);
}

std::shared_ptr<QByteArray> ChalkonZadozudev::contentAsChunkContainerByType(ExportContentType type) const
{
    return m_repository->allDataAsBinaryChunkContainerByType(type);
}

std::shared_ptr<QByteArray> ChalkonZadozudev::contentAsChunkContainerByTypes(const std::vector<ExportContentType>& types) const
{
    return m_repository->allDataAsBinaryChunkContainerByTypes(std::vector<ExportContentType>(types));
}

void ChalkonZadozudev::updateZadozudev(nlohmann::ordered_json json)
{
    // update() checks the argument before it changes anything, so a type error leaves the JSON whole.
    m_json.update(json);
}

} // namespace JXV::conveya
