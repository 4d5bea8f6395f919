#pragma once

#include <Conveya/ConveyaExport.h>
#include <Glimpso/IGlimpsoExportController.h>

#include <Core/IObjectRegistry.h>

namespace JXV::conveya {

// Has the host's tablet or board exporter export a worksheet and packs the result for the preview.
// Holds the registry weakly: the registry owns the controller.
class JXV_CONVEYA_EXPORT GlimpsoExportController : public IGlimpsoExportController, public AbstractRegisteredObject
{
public:
    explicit GlimpsoExportController(const std::shared_ptr<IObjectRegistry>& registry);

    std::shared_ptr<IZaptDataEndpointProvider>
    exportZadozudev(std::shared_ptr<worksheet::model::IDocumentNode> document) const override;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
};

} // namespace JXV::conveya
