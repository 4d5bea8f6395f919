/*
 * Builds the endpoints of a tablet worksheet on the first call of data() and returns the kept list
 * afterwards. Everything served was prepared by the worksheet itself, so this code only adds
 * routes and MIME types.
 */
#include "GlimpsoPackager.h"

#include <Conveya/Zapt/ZaptZadozudev.h>

#include <Core/BaseException.h>

namespace JXV::conveya {

namespace {

constexpr const char* kGlimpsoPackagerSource = "Libraries/Conveya/Zapt/GlimpsoPackager";

[[noreturn]] void reportMissingTabletZadozudev(int line, const char* function)
{
    throwAt(kGlimpsoPackagerSource, std::to_string(line), function, "zadozudev is not available, but required!");
}

} // namespace

GlimpsoPackager::GlimpsoPackager(std::shared_ptr<const ZaptZadozudev> zadozudev) : m_zadozudev(std::move(zadozudev)) {}

const std::string& GlimpsoPackager::zadozudevId() const
{
    if (!m_zadozudev)
        reportMissingTabletZadozudev(__LINE__, "zadozudevId");
    return m_zadozudev->zadozudevId();
}

const ZaptDataEndpoints& GlimpsoPackager::data()
{
    // A built list has at least the description and the background, so an empty one means it was
    // not built yet.
    if (!m_endpoints.empty())
        return m_endpoints;
    if (!m_zadozudev)
        reportMissingTabletZadozudev(__LINE__, "data");

    const std::string prefix = "/" + zadozudevId() + "/";
    const auto& content = m_zadozudev->content();
    // Two more than the contents, for the description and the background: 3 contents reserve 5
    // places.
    m_endpoints.reserve(content.size() + 2);
    m_endpoints.emplace_back(prefix + "zadozudev.json", "application/json", m_zadozudev->descriptionAsBlob());
    m_endpoints.emplace_back(prefix + "background.pdf", "application/pdf", m_zadozudev->backgroundPdf());
    // Content routes come without the leading "/", unlike the prefix above, so it is added here.
    for (const auto& [route, mimeType, bytes] : content)
        m_endpoints.emplace_back("/" + route, mimeType, bytes);
    return m_endpoints;
}

} // namespace JXV::conveya
