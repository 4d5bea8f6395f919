// The host's -terms job: arithmetic terms from a default configuration of one operation, one a line.
#pragma once

// The host's -terms job: draws arithmetic terms through the graph-based generator component from a
// default configuration of one operation and prints them, one a line.

#include <Host/ExerciseJob.h>

#include <iosfwd>

namespace JXV::Host {

// -terms <Addition|Subtraction|Multiplication|Division> [-count N] [-seed S]: N terms (10 when not
// given, at most 1000), each differing from those printed before while the configuration allows.
// Returns the exit status: 0 done, 1 no term could be drawn, 2 bad input (one error line on err).
int runTermsJob(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
