#pragma once

#include <optional>
#include <string>
#include <vector>

namespace JXV::Host {

class ExerciseKinds;

// What is wrong with the host's arguments (without the program's name): an option it does not know,
// an option without its value, an argument that belongs to no option, or an option given without the
// job it belongs to (-screenshot, -scale and -page without -show, -show without -screenshot, -origin
// and -ports without -serve, -count without -terms, -seed without -exercise or -terms, -config and
// the kinds' own options without -exercise). Empty when all are known and complete, or -help is given.
std::optional<std::string> commandLineProblem(const std::vector<std::string>& args, const ExerciseKinds& kinds);

} // namespace JXV::Host
