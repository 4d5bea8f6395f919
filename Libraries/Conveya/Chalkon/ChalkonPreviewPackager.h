// ChalkonPreviewPackager, the endpoints of a board worksheet for the companion preview.
#pragma once

#include <Conveya/ConveyaExport.h>
#include <Conveya/ContentExportDescription.h>
#include <Glimpso/IZaptDataEndpointProvider.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace JXV::conveya {

class ChalkonZadozudev;

// The endpoints of a board worksheet: one per stored content, then the worksheet JSON that lists
// their routes.
class JXV_CONVEYA_EXPORT ChalkonPreviewPackager : public IZaptDataEndpointProvider
{
public:
    explicit ChalkonPreviewPackager(std::shared_ptr<const ChalkonZadozudev> zadozudev);

    const std::string& zadozudevId() const override;
    // The list is kept only once it is whole: after a failure the next call tries again (and fails the
    // same way), never returning part of a list.
    const ZaptDataEndpoints& data() override;

    // Appends the endpoints of the descriptions to the packager's list and their routes to node.
    void updateEndpointsAndJsonForContent(nlohmann::ordered_json& node,
                                          const std::vector<ContentExportDescription>& descriptions,
                                          const std::string& folder);

private:
    void updateEndpointsAndJsonForContent(ZaptDataEndpoints& endpoints, nlohmann::ordered_json& node,
                                          const std::vector<ContentExportDescription>& descriptions,
                                          const std::string& folder) const;

    std::shared_ptr<const ChalkonZadozudev> m_zadozudev;
    ZaptDataEndpoints m_endpoints;
};

} // namespace JXV::conveya
