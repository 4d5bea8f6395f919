// The -printery job: a print-shop client connected to an address, with its bindings and last error.
#pragma once

#include <QString>

#include <memory>
#include <ostream>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::Host {

// -printery URL: points the print shop's production address at URL, connects a client made by the
// registered factory and prints the result, the bindings with their formats and delivery times, and the
// client's last error. 0 when connected; 1 otherwise, with a line on err.
int runPrinteryJob(const std::shared_ptr<IObjectRegistry>& registry, const QString& url, std::ostream& out,
                   std::ostream& err);

} // namespace JXV::Host
