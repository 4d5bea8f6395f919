#pragma once

// A job's command line given as its arguments, read as the host reads its own, for the host's job tests.

#include <Host/CommandLine.h>
#include <Host/ExerciseJob.h>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace JXV::Host::test {

// The arguments read, not checked against each other: a job sees what the host's reading lets
// through. A test whose arguments cannot be read fails.
inline CommandLine commandLineOf(const std::vector<std::string>& arguments,
                                 const ExerciseKinds& kinds = hostExerciseKinds())
{
    auto read = readCommandLine(arguments, kinds);
    if (const auto* problem = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << *problem;
        return CommandLine();
    }
    return std::get<CommandLine>(std::move(read));
}

} // namespace JXV::Host::test
