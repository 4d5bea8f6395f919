// GlimpsoPackager, the endpoints of a tablet worksheet: description, background, then contents.
#pragma once

#include <Conveya/ConveyaExport.h>
#include <Glimpso/IZaptDataEndpointProvider.h>

#include <memory>

namespace JXV::conveya {

class ZaptZadozudev;

// The endpoints of a tablet worksheet: its description, its background, then its contents.
class JXV_CONVEYA_EXPORT GlimpsoPackager : public IZaptDataEndpointProvider
{
public:
    explicit GlimpsoPackager(std::shared_ptr<const ZaptZadozudev> zadozudev);

    const std::string& zadozudevId() const override;
    const ZaptDataEndpoints& data() override;

private:
    std::shared_ptr<const ZaptZadozudev> m_zadozudev;
    ZaptDataEndpoints m_endpoints;
};

} // namespace JXV::conveya
