// ZaptZadozudev, a worksheet exported for the tablet: its description, background and contents.
#pragma once

#include <Conveya/ConveyaExport.h>
#include <Glimpso/IZaptDataEndpointProvider.h>

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

namespace JXV::conveya {

// A worksheet exported for the tablet: its description, background and contents, filled by the host's
// tablet exporter. A content entry is an endpoint whose route lacks the leading "/".
class JXV_CONVEYA_EXPORT ZaptZadozudev
{
public:
    using ContentEntry = ZaptDataEndpoint;

    explicit ZaptZadozudev(const std::string& id);

    const std::shared_ptr<QByteArray>& backgroundPdf() const { return m_backgroundPdf; }
    void setBackgroundPdf(const std::shared_ptr<QByteArray>& pdf) { m_backgroundPdf = pdf; }

    const nlohmann::ordered_json& description() const { return m_description; }
    // Keeps a copy and renders it as compact JSON once, here.
    void setDescription(const nlohmann::ordered_json& description);
    std::shared_ptr<QByteArray> descriptionAsBlob() const { return m_descriptionBlob; }

    const std::vector<ContentEntry>& content() const { return m_content; }
    void setContent(const std::vector<ContentEntry>& content) { m_content = content; }

    const std::string& zadozudevId() const { return m_id; }

private:
    std::shared_ptr<QByteArray> m_backgroundPdf;
    nlohmann::ordered_json m_description;
    std::shared_ptr<QByteArray> m_descriptionBlob;
    std::string m_id;
    std::vector<ContentEntry> m_content;
};

} // namespace JXV::conveya
