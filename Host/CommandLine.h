// The host's arguments read once (CommandLine), and what is wrong with them or with how they combine.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace JXV::Host {

class ExerciseKinds;

// The host's arguments read once: each option given, in order, with its value (-exercise and -terms
// may come without one). The checks and the jobs read the same values.
class CommandLine
{
public:
    using Option = std::pair<std::string, std::optional<std::string>>;

    CommandLine() = default;
    // Each option at most once.
    explicit CommandLine(std::vector<Option> options) : m_options(std::move(options)) {}

    bool has(const std::string& option) const;
    // The value given with option; empty when the option is not given or came without one.
    std::optional<std::string> value(const std::string& option) const;
    const std::vector<Option>& options() const { return m_options; }

private:
    std::vector<Option> m_options;
};

// Reads the arguments (without the program's name), or says what is wrong with them: an option it
// does not know, an option without its value (also when another option stands where the value
// belongs), an argument that belongs to no option, or an option given twice (none is repeatable: a
// list is one value, "-words a,b,c", "-libraries A,B").
std::variant<CommandLine, std::string> readCommandLine(const std::vector<std::string>& args,
                                                       const ExerciseKinds& kinds);

// What is wrong with the options read: two jobs at once, or an option given without the job or kind
// it belongs to (-screenshot, -scale, -screen and -page without -show, -origin and -ports without
// -serve, -count without -terms or a kind that takes it, -seed and -config without -exercise KIND, a
// kind's own options without a kind that takes them). Empty when they hold together, or -help is given.
std::optional<std::string> commandLineProblem(const CommandLine& commandLine, const ExerciseKinds& kinds);

// Whether the run reads or saves a worksheet and no more: the default job, or -open (with -output).
bool isDocumentJob(const CommandLine& commandLine);

// The arguments read and checked: the command line, or the first thing wrong with it.
std::variant<CommandLine, std::string> parseCommandLine(const std::vector<std::string>& args,
                                                        const ExerciseKinds& kinds);

} // namespace JXV::Host
