// The -serve and -tld jobs: a file served on the loopback hosts to one origin, and public suffixes.
#pragma once

#include <Host/CommandLine.h>

#include <ostream>

namespace JXV::Host {

// -serve FILE -origin O [-ports A-B]: serves FILE at "/content" and a one-time "/ping" on the loopback
// hosts to origin O, printing the port and then each event, until SIGINT or SIGTERM.
int runServeJob(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

// -tld HOST: prints whether HOST ends in a listed public suffix.
int runTldJob(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
