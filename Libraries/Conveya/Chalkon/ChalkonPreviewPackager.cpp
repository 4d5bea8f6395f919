/*
 * Turns a board worksheet into the list of endpoints that a preview serves. The first successful
 * call of data() works on a copy of the worksheet's JSON: it adds an endpoint for each image,
 * sound and thumbnail, writes the route into the matching array of that copy, and renders the copy
 * as the last endpoint. The finished list is kept in m_endpoints, and later calls return it
 * without asking the worksheet again.
 */
#include "ChalkonPreviewPackager.h"

#include <Conveya/Chalkon/ChalkonZadozudev.h>
#include <Conveya/impl/FileTypes.h>

#include <Core/BaseException.h>

namespace JXV::conveya {

namespace {

constexpr const char* kPreviewPackagerSource = "Libraries/Conveya/Chalkon/ChalkonPreviewPackager";

// The caller passes its own __LINE__, so the report points at the check that failed.
[[noreturn]] void reportMissingBoardZadozudev(int line, const char* function)
{
    throwAt(kPreviewPackagerSource, std::to_string(line), function, "zadozudev is not available, but required!");
}

} // namespace

ChalkonPreviewPackager::ChalkonPreviewPackager(std::shared_ptr<const ChalkonZadozudev> zadozudev)
    : m_zadozudev(std::move(zadozudev))
{
}

const std::string& ChalkonPreviewPackager::zadozudevId() const
{
    if (!m_zadozudev)
        reportMissingBoardZadozudev(__LINE__, "zadozudevId");
    return m_zadozudev->zadozudevId();
}

void ChalkonPreviewPackager::updateEndpointsAndJsonForContent(nlohmann::ordered_json& node,
                                                              const std::vector<ContentExportDescription>& descriptions,
                                                              const std::string& folder)
{
    updateEndpointsAndJsonForContent(m_endpoints, node, descriptions, folder);
}

void ChalkonPreviewPackager::updateEndpointsAndJsonForContent(ZaptDataEndpoints& endpoints, nlohmann::ordered_json& node,
                                                              const std::vector<ContentExportDescription>& descriptions,
                                                              const std::string& folder) const
{
    // With the id "ws1", the folder "content" and a PNG of key K, the JSON gets
    // "ws1/content/K.png" and the endpoint "/ws1/content/K.png".
    const std::string prefix = zadozudevId() + "/" + folder + "/";
    // A list the worksheet lacks is served empty rather than null.
    if (node.is_null())
        node = nlohmann::ordered_json::array();
    for (const ContentExportDescription& description : descriptions) {
        // Throws for an unknown MIME type before this description has touched either list.
        const FileType& fileType = fileTypeOf(description.mimeType());
        std::string route = prefix + description.key().toStdString() + fileType.extension;
        // The endpoint needs the route first, because the next line moves it into the JSON.
        endpoints.emplace_back("/" + route, fileType.mimeText, description.data());
        node.push_back(std::move(route));
    }
}

const ZaptDataEndpoints& ChalkonPreviewPackager::data()
{
    // A finished list holds at least the JSON endpoint, so it is never empty and emptiness can
    // stand for "not built yet".
    if (!m_endpoints.empty())
        return m_endpoints;
    if (!m_zadozudev)
        reportMissingBoardZadozudev(__LINE__, "data");

    // Built aside and kept only when whole, so a failure never leaves part of a list to serve.
    ZaptDataEndpoints endpoints;
    // A copy, so the routes added below do not reach the worksheet's own JSON.
    nlohmann::ordered_json json = m_zadozudev->zadozudev();
    updateEndpointsAndJsonForContent(endpoints, json[ChalkonZadozudev::s_imageContentJsonPtr()],
                                     m_zadozudev->contentByType(ExportContentType::Image), "content");
    updateEndpointsAndJsonForContent(endpoints, json[ChalkonZadozudev::s_audioContentJsonPtr()],
                                     m_zadozudev->contentByType(ExportContentType::Audio), "content");
    updateEndpointsAndJsonForContent(endpoints, json[ChalkonZadozudev::s_thumbnailContentJsonPtr()],
                                     m_zadozudev->contentByType(ExportContentType::Thumbnail), "preview");
    // The JSON has to come last: its text must hold the routes that the three calls above
    // appended.
    const FileType& jsonType = fileTypeOf(m_zadozudev->zadozudevMimeType());
    const std::string text = json.dump();
    endpoints.emplace_back("/" + zadozudevId() + "/" + m_zadozudev->zadozudevFileName(), jsonType.mimeText,
                           std::make_shared<QByteArray>(text.data(), static_cast<int>(text.size())));
    m_endpoints = std::move(endpoints);
    return m_endpoints;
}

} // namespace JXV::conveya
