/*
 * Turns a worksheet document into an endpoint provider: the document's output target picks the
 * exporter, which is looked up in the registry, and the export is wrapped in the packager for that
 * target. The export runs during the call, but the endpoint list is only built when data() is
 * called on the result.
 */
#include "GlimpsoExportController.h"

#include <Conveya/Chalkon/ChalkonPreviewPackager.h>
#include <Conveya/IChalkonExporter.h>
#include <Conveya/IConveyaer.h>
#include <Conveya/Zapt/GlimpsoPackager.h>

#include <Tessel/IDocumentNode.h>

namespace JXV::conveya {

namespace {

constexpr const char* kControllerSource = "Libraries/Conveya/impl/GlimpsoExportController";

[[noreturn]] void refuseExport(int line, const std::string& message)
{
    throwAt(kControllerSource, std::to_string(line), "exportZadozudev", message);
}

} // namespace

GlimpsoExportController::GlimpsoExportController(const std::shared_ptr<IObjectRegistry>& registry) : m_registry(registry) {}

std::shared_ptr<IZaptDataEndpointProvider>
GlimpsoExportController::exportZadozudev(std::shared_ptr<worksheet::model::IDocumentNode> document) const
{
    using worksheet::model::OutputTarget;
    if (!document)
        refuseExport(__LINE__, "A worksheet is required for the export!");
    // The lock keeps the registry alive until the export is done.
    const std::shared_ptr<IObjectRegistry> registry = m_registry.lock();
    if (!registry)
        refuseExport(__LINE__, "ObjectRegistry is required");

    const OutputTarget target = document->outputTarget();
    switch (target) {
    case OutputTarget::Tablet: {
        const auto exporter = registry->getObject<IConveyaer>(IConveyaer::ID);
        return std::make_shared<GlimpsoPackager>(exporter->exportZadozudev(document));
    }
    case OutputTarget::Boardwork: {
        const auto exporter = registry->getObject<IChalkonExporter>(IChalkonExporter::ID);
        return std::make_shared<ChalkonPreviewPackager>(exporter->exportZadozudev(document, 1, std::string()));
    }
    // Any other target is refused with its name in the message. refuseExport never returns, so no
    // return statement is needed after the switch.
    default:
        refuseExport(__LINE__, "OutputTarget '" + serialization::enumNameTable<OutputTarget>().name(target) +
                                   "' not supported for Glimpso!");
    }
}

} // namespace JXV::conveya
