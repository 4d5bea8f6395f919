#include <Host/CommandLine.h>

#include <Host/ExerciseJob.h>

#include <set>

namespace JXV::Host {

std::optional<std::string> commandLineProblem(const std::vector<std::string>& args, const ExerciseKinds& kinds)
{
    const std::set<std::string> flags = {"-help", "-services", "-kinetra-sensors"};
    std::set<std::string> valued = {"-libraries", "-output", "-open", "-render", "-seed", "-config", "-count",
                                    "-table-previews", "-serve", "-origin", "-ports", "-tld",
                                    "-show", "-screenshot", "-scale", "-screen", "-kinetra-export", "-kinetra-simulate",
                                    "-printery", "-marketplace",
                                    "-rtf",
                                    "-migrate-user-content", "-user-content",
                                    // The board introduction's page in the gallery (-show boardwork-intro).
                                    "-page",
                                    "-content-server", "-search"};
    for (const ExerciseKind& kind : kinds.all())
        for (const auto& [option, key] : kind.options)
            valued.insert(option);

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (flags.contains(arg))
            continue;
        if (valued.contains(arg)) {
            if (i + 1 == args.size())
                return "The option " + arg + " needs a value";
            ++i;
            continue;
        }
        if (arg == "-exercise" || arg == "-terms") {
            // The kind or operation is optional: without one the job says what it knows.
            if (i + 1 < args.size() && !args[i + 1].starts_with('-'))
                ++i;
            continue;
        }
        if (arg.starts_with('-'))
            return "Unknown option '" + arg + "'";
        return "Unexpected argument '" + arg + "'";
    }
    return std::nullopt;
}

} // namespace JXV::Host
