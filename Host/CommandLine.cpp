#include <Host/CommandLine.h>

#include <Host/ExerciseJob.h>

#include <algorithm>
#include <map>
#include <set>

namespace JXV::Host {

namespace {

// Options that only mean something beside one of the jobs listed with them. -count and the kinds'
// own options are checked against the kind.
const std::map<std::string, std::vector<std::string>>& companions()
{
    static const std::map<std::string, std::vector<std::string>> table = {
        {"-screenshot", {"-show"}}, {"-scale", {"-show"}},  {"-page", {"-show"}},   {"-screen", {"-show"}},
        {"-origin", {"-serve"}},    {"-ports", {"-serve"}}, {"-config", {"-exercise"}},
        {"-seed", {"-exercise", "-terms"}},
    };
    return table;
}

// The jobs: one a run. -open, -output and -user-content also go with the jobs that read what they name.
const std::vector<std::string>& jobs()
{
    static const std::vector<std::string> list = {
        "-output", "-open", "-services", "-render", "-exercise", "-terms", "-serve", "-tld", "-printery",
        "-marketplace", "-show", "-user-content", "-kinetra-export", "-kinetra-simulate", "-kinetra-sensors", "-rtf",
        "-migrate-user-content", "-content-server", "-search", "-table-previews"};
    return list;
}

std::string joined(const std::vector<std::string>& options, const char* last)
{
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i)
        text += (i == 0 ? "" : i + 1 == options.size() ? last : ", ") + options[i];
    return text;
}

std::string alternatives(const std::vector<std::string>& options) { return joined(options, " or "); }

bool takes(const ExerciseKind& kind, const std::string& option)
{
    return std::any_of(kind.options.begin(), kind.options.end(), [&option](const auto& own) { return own.first == option; });
}

// The kinds that take option, as "-exercise A, B or C".
std::string kindsTaking(const ExerciseKinds& kinds, const std::string& option)
{
    std::vector<std::string> names;
    for (const ExerciseKind& kind : kinds.all())
        if (takes(kind, option))
            names.push_back(kind.name);
    return names.empty() ? std::string() : "-exercise " + alternatives(names);
}

// What the kind takes besides -seed and -config.
std::string ownOptions(const ExerciseKind& kind)
{
    std::vector<std::string> options = {"-seed", "-config"};
    for (const auto& [option, key] : kind.options)
        if (std::find(options.begin(), options.end(), option) == options.end())
            options.push_back(option);
    return alternatives(options);
}

// The options that take a value, and the flags.
struct OptionTable
{
    std::set<std::string> flags = {"-help", "-services", "-kinetra-sensors", "-verbose"};
    std::set<std::string> valued = {"-libraries", "-output", "-open", "-render", "-seed", "-config", "-count",
                                    "-table-previews", "-serve", "-origin", "-ports", "-tld",
                                    "-show", "-screenshot", "-scale", "-screen", "-kinetra-export", "-kinetra-simulate",
                                    "-printery", "-marketplace",
                                    "-rtf",
                                    "-migrate-user-content", "-user-content",
                                    // The board introduction's page in the gallery (-show boardwork-intro).
                                    "-page",
                                    "-content-server", "-search"};
    // The kind or operation is optional: without one the job says what it knows.
    std::set<std::string> optionallyValued = {"-exercise", "-terms"};

    explicit OptionTable(const ExerciseKinds& kinds)
    {
        for (const ExerciseKind& kind : kinds.all())
            for (const auto& [option, key] : kind.options)
                valued.insert(option);
    }

    bool isOption(const std::string& arg) const
    {
        return flags.contains(arg) || valued.contains(arg) || optionallyValued.contains(arg);
    }
};

} // namespace

bool CommandLine::has(const std::string& option) const
{
    return std::any_of(m_options.begin(), m_options.end(), [&option](const Option& given) { return given.first == option; });
}

std::optional<std::string> CommandLine::value(const std::string& option) const
{
    for (const auto& [name, value] : m_options)
        if (name == option)
            return value;
    return std::nullopt;
}

std::variant<CommandLine, std::string> readCommandLine(const std::vector<std::string>& args,
                                                       const ExerciseKinds& kinds)
{
    const OptionTable table(kinds);
    std::vector<CommandLine::Option> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!table.isOption(arg))
            return arg.starts_with('-') ? "Unknown option '" + arg + "'" : "Unexpected argument '" + arg + "'";
        if (std::any_of(options.begin(), options.end(), [&arg](const auto& given) { return given.first == arg; }))
            return "The option " + arg + " is given twice";
        std::optional<std::string> value;
        if (table.valued.contains(arg)) {
            // Another option where the value belongs: the value is missing (a negative number is a value).
            if (i + 1 == args.size() || table.isOption(args[i + 1]))
                return "The option " + arg + " needs a value";
            value = args[++i];
        } else if (table.optionallyValued.contains(arg) && i + 1 < args.size() && !args[i + 1].starts_with('-')) {
            value = args[++i];
        }
        options.emplace_back(arg, std::move(value));
    }
    return CommandLine(std::move(options));
}

bool isDocumentJob(const CommandLine& commandLine)
{
    return std::none_of(jobs().begin(), jobs().end(), [&commandLine](const std::string& job) {
        return job != "-open" && job != "-output" && commandLine.has(job);
    });
}

std::variant<CommandLine, std::string> parseCommandLine(const std::vector<std::string>& args,
                                                        const ExerciseKinds& kinds)
{
    auto read = readCommandLine(args, kinds);
    if (const auto* commandLine = std::get_if<CommandLine>(&read))
        if (auto problem = commandLineProblem(*commandLine, kinds))
            return std::move(*problem);
    return read;
}

std::optional<std::string> commandLineProblem(const CommandLine& commandLine, const ExerciseKinds& kinds)
{
    const auto isGiven = [&commandLine](const std::string& option) { return commandLine.has(option); };
    // -help answers whatever else is given.
    if (isGiven("-help"))
        return std::nullopt;

    // One job: -open goes with -render and -show (the document they work on), -output with -open and
    // -rtf (where what was read is saved), -user-content with -services and -migrate-user-content.
    const bool openFeeds = isGiven("-render") || isGiven("-show");
    const bool outputFeeds = (isGiven("-open") && !openFeeds) || isGiven("-rtf");
    const bool userContentFeeds = isGiven("-services") || isGiven("-migrate-user-content");
    std::vector<std::string> chosen;
    for (const std::string& job : jobs())
        if (isGiven(job) && !(job == "-open" && openFeeds) && !(job == "-output" && outputFeeds) &&
            !(job == "-user-content" && userContentFeeds))
            chosen.push_back(job);
    if (chosen.size() > 1)
        return "The options " + joined(chosen, " and ") + " are jobs of their own: give one of them";

    const ExerciseKind* kind = nullptr;
    if (const auto name = commandLine.value("-exercise"))
        kind = kinds.find(*name);
    for (const auto& [option, value] : commandLine.options()) {
        if (const auto found = companions().find(option); found != companions().end()) {
            if (std::none_of(found->second.begin(), found->second.end(), isGiven))
                return "The option " + option + " only works with " + alternatives(found->second);
            if (isGiven("-exercise") && !commandLine.value("-exercise") && !isGiven("-terms"))
                return "The option " + option + " needs an exercise kind: -exercise KIND (-exercise alone lists them)";
            continue;
        }
        const std::string takers = kindsTaking(kinds, option);
        if (takers.empty() && option != "-count")
            continue;
        // -count of the terms, or an option of an exercise kind.
        if (option == "-count" && isGiven("-terms"))
            continue;
        if (!isGiven("-exercise"))
            return "The option " + option + " only works with " +
                   (option == "-count" ? "-terms" + (takers.empty() ? "" : " or " + takers) : takers);
        if (!commandLine.value("-exercise"))
            return "The option " + option + " needs an exercise kind: " + takers;
        if (kind && !takes(*kind, option))
            return "-exercise " + kind->name + " does not take " + option + "; it takes " + ownOptions(*kind);
    }
    return std::nullopt;
}

} // namespace JXV::Host
