// ChalkonZadozudev, a worksheet exported for the board: one ordered JSON document and its contents.
#pragma once

#include <Conveya/ConveyaExport.h>
#include <Conveya/IContentExportRepository.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace JXV::conveya {

// A worksheet exported for the board: one ordered JSON document and its contents, kept in a content
// repository shared with whoever built it. The JSON starts as
// {"content":{"imageContent":[],"audioContent":[],"thumbnailContent":[]},"metadata":…}.
class JXV_CONVEYA_EXPORT ChalkonZadozudev
{
public:
    static const nlohmann::ordered_json::json_pointer& s_contentJsonPtr();
    static const nlohmann::ordered_json::json_pointer& s_audioContentJsonPtr();
    static const nlohmann::ordered_json::json_pointer& s_imageContentJsonPtr();
    static const nlohmann::ordered_json::json_pointer& s_thumbnailContentJsonPtr();

    ChalkonZadozudev(const std::string& id, const nlohmann::ordered_json& metadata,
                     std::shared_ptr<IContentExportRepository> repository);

    ContentExportDescription addContent(ExportContentType type, std::shared_ptr<QByteArray> bytes,
                                        FileSystem::MimeType mimeType);
    std::vector<ContentExportDescription> contentByType(ExportContentType type) const;
    std::shared_ptr<QByteArray> contentAsChunkContainerByType(ExportContentType type) const;
    std::shared_ptr<QByteArray> contentAsChunkContainerByTypes(const std::vector<ExportContentType>& types) const;

    // A shallow merge: each top-level member of the argument replaces the member of that name whole,
    // keeping its position; a non-object argument is a type error and changes nothing.
    void updateZadozudev(nlohmann::ordered_json json);
    nlohmann::ordered_json zadozudev() const { return m_json; }
    std::string zadozudevFileName() const { return "zadozudev.json"; }
    FileSystem::MimeType zadozudevMimeType() const { return FileSystem::MimeType::Json; }
    const std::string& zadozudevId() const { return m_id; }

private:
    std::string m_id;
    nlohmann::ordered_json m_json;
    std::shared_ptr<IContentExportRepository> m_repository;
};

} // namespace JXV::conveya
