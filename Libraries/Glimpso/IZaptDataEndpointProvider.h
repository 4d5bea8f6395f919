// IZaptDataEndpointProvider, what an export hands to the preview: the worksheet's id and its endpoints.
#pragma once

#include <QByteArray>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace JXV::conveya {

// Route (beginning with "/"), MIME type, and the bytes to answer with (shared with the export; may be
// empty when the exporter supplied nothing).
using ZaptDataEndpoint = std::tuple<std::string, std::string, std::shared_ptr<QByteArray>>;
using ZaptDataEndpoints = std::vector<ZaptDataEndpoint>;

// What an export hands to the preview: the worksheet's id and the endpoints that serve it.
class IZaptDataEndpointProvider
{
public:
    virtual ~IZaptDataEndpointProvider() = default;

    virtual const std::string& zadozudevId() const = 0;
    // Built on the first call and returned unchanged afterwards.
    virtual const ZaptDataEndpoints& data() = 0;
};

} // namespace JXV::conveya
