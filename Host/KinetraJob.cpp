#include <Host/KinetraJob.h>

#include <Core/MessageLine.h>

#include <Host/InputFile.h>
#include <Host/KinetraRoad.h>

#include <Kinetra/graphCreation/IInteractiveDocumentExporter.h>
#include <Kinetra/scene/Document.h>

#include <exception>
#include <optional>
#include <ostream>

namespace JXV::Host {

namespace {

// Every error line of the two jobs: the scene file, then what went wrong.
void printFailure(std::ostream& err, const QString& file, const std::string& what)
{
    MessageLine(err) << "Failed: " << file.toStdString() << ": " << what;
}

// The scene of the file, or empty after its error line. Its behaviour graph is built while reading,
// on a second scene of the file (building changes the scene), so a node the engine cannot make is
// bad input like any other fault of the file.
std::optional<KinetraScript> readScene(const QString& file, std::ostream& err)
{
    try
    {
        KinetraScript script = readKinetraScriptFile(file, makeKinetraBehavior);
        checkKinetraGraph(readKinetraScriptFile(file, makeKinetraBehavior));
        return script;
    }
    catch (const std::exception& error)
    {
        printFailure(err, file, readFailureCause(error));
        return std::nullopt;
    }
}

// Input the run would never reach.
std::optional<std::string> inputBeyondTheSteps(const KinetraScript& script)
{
    if (script.input.empty() || script.input.rbegin()->first < script.steps)
        return std::nullopt;
    return "Scene file: '/input' has input at step " + std::to_string(script.input.rbegin()->first) +
           ", beyond the last step of \"steps\": " + std::to_string(script.steps) + " (steps 0 to " +
           (script.steps == 0 ? std::string("none") : std::to_string(script.steps - 1)) + ")";
}

} // namespace

int runKinetraExportJob(const std::shared_ptr<IObjectRegistry>& registry, const QString& file, std::ostream& out,
                        std::ostream& err)
{
    const auto script = readScene(file, err);
    if (!script)
        return 2;
    try
    {
        const auto exporter =
            registry->getObject<Kinetra::IInteractiveDocumentExporter>("INTERACTIVE_DOCUMENT_EXPORTER");
        out << exporter->exportDocument(script->document).dump(2, ' ', false, Kinetra::Json::error_handler_t::replace)
            << '\n';
        return 0;
    }
    catch (const std::exception& error)
    {
        printFailure(err, file, error.what());
        return 1;
    }
}

int runKinetraSimulateJob(const QString& file, std::ostream& out, std::ostream& err)
{
    const auto script = readScene(file, err);
    if (!script)
        return 2;
    if (const auto problem = inputBeyondTheSteps(*script))
    {
        printFailure(err, file, *problem);
        return 2;
    }
    try
    {
        const KinetraRun run = simulateKinetraScript(*script);
        // Only an error the script expects belongs to the printed run; any other goes to err, on its
        // own or as the difference from the expected run.
        KinetraRun printed = run;
        if (!script->hasExpectations || run.error != script->expectedError)
            printed.error.reset();
        for (const auto& line : kinetraRunLines(printed))
            printMessageLine(out, line);
        if (!script->hasExpectations)
        {
            if (run.error)
                printFailure(err, file, *run.error);
            return run.error ? 1 : 0;
        }
        if (const auto difference = checkKinetraRun(*script, run))
        {
            printFailure(err, file, "differs from the expected log: " + *difference);
            return 1;
        }
        out << "matches the expected log\n";
        return 0;
    }
    catch (const std::exception& error)
    {
        printFailure(err, file, error.what());
        return 1;
    }
}

} // namespace JXV::Host
