#include <Host/CommandLine.h>

#include <Host/ExerciseJob.h>

#include <algorithm>
#include <map>
#include <set>

namespace JXV::Host {

namespace {

// Options that only mean something beside one of the jobs listed with them.
std::map<std::string, std::vector<std::string>> companionsOf(const ExerciseKinds& kinds)
{
    std::map<std::string, std::vector<std::string>> companions = {
        {"-screenshot", {"-show"}}, {"-scale", {"-show"}},     {"-page", {"-show"}},
        {"-show", {"-screenshot"}}, {"-origin", {"-serve"}},   {"-ports", {"-serve"}},
        {"-count", {"-terms"}},     {"-seed", {"-exercise", "-terms"}}, {"-config", {"-exercise"}},
    };
    for (const ExerciseKind& kind : kinds.all())
        for (const auto& [option, key] : kind.options)
            companions.try_emplace(option, std::vector<std::string>{"-exercise"});
    return companions;
}

std::string alternatives(const std::vector<std::string>& options)
{
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i)
        text += (i == 0 ? "" : i + 1 == options.size() ? " or " : ", ") + options[i];
    return text;
}

} // namespace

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

    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (flags.contains(arg)) {
            given.push_back(arg);
            continue;
        }
        if (valued.contains(arg)) {
            if (i + 1 == args.size())
                return "The option " + arg + " needs a value";
            given.push_back(arg);
            ++i;
            continue;
        }
        if (arg == "-exercise" || arg == "-terms") {
            given.push_back(arg);
            // The kind or operation is optional: without one the job says what it knows.
            if (i + 1 < args.size() && !args[i + 1].starts_with('-'))
                ++i;
            continue;
        }
        if (arg.starts_with('-'))
            return "Unknown option '" + arg + "'";
        return "Unexpected argument '" + arg + "'";
    }
    const auto isGiven = [&given](const std::string& option) {
        return std::find(given.begin(), given.end(), option) != given.end();
    };
    // -help answers whatever else is given.
    if (isGiven("-help"))
        return std::nullopt;
    const auto companions = companionsOf(kinds);
    for (const std::string& option : given) {
        const auto found = companions.find(option);
        if (found != companions.end() && std::none_of(found->second.begin(), found->second.end(), isGiven))
            return "The option " + option + " only works with " + alternatives(found->second);
    }
    return std::nullopt;
}

} // namespace JXV::Host
