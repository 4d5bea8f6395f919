// The content server's address handed to the application configuration, and the package manager's state.
#pragma once

#include <Core/IObjectRegistry.h>

#include <ostream>

namespace JXV::Host {

// The environment variable through which the host hands the content server's address to the
// application configuration ("ASSET_PACKAGE_LIBRARY_URL"); empty means no server.
// The application configuration reads it.
inline constexpr const char* CONTENT_SERVER_ENVIRONMENT = "VELMORA_CONTENT_SERVER_URL";

// One line on the asset package manager: initialised, or waiting and why.
void describePackageManager(IObjectRegistry& registry, std::ostream& out);

// Waits (at most a minute) for the package manager to read the content server's list, then prints
// each offered package with its version, title and install state. 1 when no list arrived.
int runContentServerJob(IObjectRegistry& registry, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
