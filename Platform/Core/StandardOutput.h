// Standard output as a command-line program writes its results there: a write whose failure fails the program.
#pragma once
// Standard output as a command-line program writes its results there: a write like any other, whose
// failure (a full disk, a closed descriptor, a reader that went away) is the program's failure.

#include <Core/CoreExport.h>

#include <QString>

namespace JXV {

// Call first in main. std::cout then writes to descriptor 1 itself and keeps the first failure's
// cause; a closed standard input, output or error is given a descriptor that refuses writes, so that no file
// the program opens later takes its number and its output; SIGPIPE is ignored, so a reader that went
// away fails the write (EPIPE) instead of ending the program.
JXV_CORE_EXPORT void guardStandardStreams();

// Call last: flushes std::cout. Empty when everything written there arrived, else the cause in
// words (once, however many writes failed).
JXV_CORE_EXPORT QString standardOutputProblem();

} // namespace JXV
