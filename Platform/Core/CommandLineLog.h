#pragma once

#include <Core/Logger.h>

#include <iostream>
#include <string>

namespace JXV {

// The log sink of the command-line programs (Logger::setSink): warnings on standard error, nothing
// else. The warning a throw site logs is left out too: the error reaches the program, which prints it
// once, as the line that says why it failed.
inline void printCommandLineLog(LogStream::Level level, const std::string& text)
{
    if (level != LogStream::Level::Warning || text.find("] Exception thrown! ") != std::string::npos)
        return;
    std::cerr << "Warning: " << text << '\n';
}

} // namespace JXV
