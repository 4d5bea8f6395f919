#pragma once

#include <optional>
#include <string>
#include <vector>

namespace JXV::Host {

class ExerciseKinds;

// What is wrong with the host's arguments (without the program's name): an option it does not know,
// an option without its value, or an argument that belongs to no option. Empty when all are known:
// -help, -services, -libraries V, -output V, -open V, -render V, -show V, -screenshot V, -scale V,
// -exercise [Kind] with -seed V, -config V and the kinds' own options, -printery V, -marketplace V, -rtf V.
std::optional<std::string> commandLineProblem(const std::vector<std::string>& args, const ExerciseKinds& kinds);

} // namespace JXV::Host
