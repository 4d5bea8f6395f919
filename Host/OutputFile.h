// Files the host writes for the user: written whole or not at all, a failure one line, never over an input.
#pragma once

// A failed write is exit code 1; an output over an input is refused with exit code 2, before any work.

#include <Core/FileSystem/FileWriting.h>
#include <Core/MessageLine.h>

#include <QString>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace JXV::Host {

// True when the file was written; otherwise false after the write's one line on err.
inline bool reportWrite(const FileSystem::WriteResult& result, std::ostream& err)
{
    if (!result)
        printMessageLine(err, result.message().toStdString());
    return result.ok();
}

// The line that refuses an output naming the same file as an input (links and "./" resolved, hard
// links included); empty when none does. Each pair is (option, file).
inline std::optional<std::string> outputOverInputProblem(const std::vector<std::pair<std::string, QString>>& inputs,
                                                         const std::vector<std::pair<std::string, QString>>& outputs)
{
    for (const auto& [outputOption, output] : outputs)
        for (const auto& [inputOption, input] : inputs)
            if (FileSystem::isSameFile(input, output))
                return "The output of " + outputOption + " '" + output.toStdString() + "' is the input of " +
                       inputOption + " '" + input.toStdString() + "': an input is never overwritten, name another file";
    return std::nullopt;
}

} // namespace JXV::Host
