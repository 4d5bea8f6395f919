#include <Host/KinetraJob.h>

#include <Host/KinetraRoad.h>

#include <Kinetra/graphCreation/IInteractiveDocumentExporter.h>
#include <Kinetra/scene/impl/Document.h>

#include <exception>
#include <ostream>

namespace JXV::Host {

int runKinetraExportJob(const std::shared_ptr<IObjectRegistry>& registry, const QString& file, std::ostream& out,
                        std::ostream& err)
{
    try
    {
        const auto exporter =
            registry->getObject<Kinetra::IInteractiveDocumentExporter>("INTERACTIVE_DOCUMENT_EXPORTER");
        const KinetraScript script = readKinetraScriptFile(file, makeKinetraBehavior);
        out << exporter->exportDocument(script.document).dump(2, ' ', false, Kinetra::Json::error_handler_t::replace)
            << '\n';
        return 0;
    }
    catch (const std::exception& error)
    {
        err << "Failed: " << error.what() << '\n';
        return 1;
    }
}

int runKinetraSimulateJob(const QString& file, std::ostream& out, std::ostream& err)
{
    try
    {
        const KinetraScript script = readKinetraScriptFile(file, makeKinetraBehavior);
        const KinetraRun run = simulateKinetraScript(script);
        for (const auto& line : kinetraRunLines(run))
            out << line << '\n';
        if (!script.hasExpectations)
            return run.error ? 1 : 0;
        if (const auto difference = checkKinetraRun(script, run))
        {
            out << "differs from the expected log: " << *difference << '\n';
            return 1;
        }
        out << "matches the expected log\n";
        return 0;
    }
    catch (const std::exception& error)
    {
        err << "Failed: " << error.what() << '\n';
        return 1;
    }
}

} // namespace JXV::Host
