// The migration of the user's own pictures and sounds from the host's command line.
#pragma once
// The migration of the user's own pictures and sounds from the host's command line: the driver and
// its two steps are the library's services; the host lists their state with -services and runs
// them with -migrate-user-content DIR.

#include <Core/IObjectRegistry.h>

#include <QString>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace JXV::Host {

// The driver's state and space figures, one line each.
void printUserContentMigration(IObjectRegistry& registry, std::ostream& out);

// What is wrong with the folder given to -migrate-user-content: missing, or not a folder. Empty when
// it is a folder.
std::optional<std::string> migrationFolderProblem(const QString& folder);

// Runs the driver, printing every progress tuple and event, then the final state. 0 when it ended
// finished or had nothing to do, 1 otherwise.
int runUserContentMigration(IObjectRegistry& registry, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
