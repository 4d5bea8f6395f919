// The generation of a document container, and the migration of a copy of an older one.
#pragma once

#include <Core/Version.h>

#include <QString>

#include <optional>
#include <ostream>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::Host {

// The generation a document container (".jxvdoc", ".api-jxvdoc") names in its version entry
// ("1.6.version"); empty for another file and for a container without one.
std::optional<Version> containerGeneration(const QString& file);

// The generation of the current document containers ("2.0"): nothing to migrate.
Version currentGeneration();

// Whether the file is a document container of another generation than the current one, for the
// migration.
bool isOlderDocument(const QString& file);

// Migrates a copy of an older document with "ZADOZUDEV_MIGRATOR" and prints both versions; the
// file itself is left as it is. 0 on success, 2 when the migration refuses the file, 1 when its copy cannot be made.
int migrateOlderDocument(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
