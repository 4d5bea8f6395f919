// IGlimpsoExportController, which exports a worksheet for the companion preview.
#pragma once

#include <Glimpso/IZaptDataEndpointProvider.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::worksheet::model {
class IDocumentNode;
}

namespace JXV::conveya {

// Exports a worksheet for the companion preview in the flavour its output target asks for.
class IGlimpsoExportController : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "ZAPT_PREVIEW_EXPORT_CONTROLLER";

    ~IGlimpsoExportController() override = default;

    virtual std::shared_ptr<IZaptDataEndpointProvider>
    exportZadozudev(std::shared_ptr<worksheet::model::IDocumentNode> document) const = 0;
};

} // namespace JXV::conveya
