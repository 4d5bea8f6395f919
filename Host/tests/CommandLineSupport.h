#pragma once

// A job's command line given as its arguments, for the host's job tests.

#include <Host/ExerciseJob.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Host::test {

// The arguments are kept by reference: they must outlive the command line.
inline CommandLine commandLineOf(const std::vector<std::string>& arguments)
{
    const auto position = [&arguments](const std::string& name) {
        return std::find(arguments.begin(), arguments.end(), name);
    };
    return {[&arguments, position](const std::string& name) { return position(name) != arguments.end(); },
            [&arguments, position](const std::string& name) -> std::optional<std::string> {
                const auto it = position(name);
                if (it == arguments.end() || it + 1 == arguments.end())
                    return std::nullopt;
                return *(it + 1);
            }};
}

} // namespace JXV::Host::test
