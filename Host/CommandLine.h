#pragma once

#include <optional>
#include <string>
#include <vector>

namespace JXV::Host {

class ExerciseKinds;

// What is wrong with the host's arguments (without the program's name): an option it does not know,
// an option without its value (also when another option stands where the value belongs), an argument
// that belongs to no option, two jobs at once, or an option given without the job or kind it belongs
// to (-screenshot, -scale, -screen and -page without -show, -origin and -ports without -serve, -count
// without -terms or a kind that takes it, -seed and -config without -exercise KIND, a kind's own
// options without a kind that takes them). Empty when all are known and complete, or -help is given.
std::optional<std::string> commandLineProblem(const std::vector<std::string>& args, const ExerciseKinds& kinds);

} // namespace JXV::Host
