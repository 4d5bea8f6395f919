#pragma once

#include <QString>

#include <ostream>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::Host {

// Whether the file is a document container of an older generation (one with a version entry).
bool isOlderDocument(const QString& file);

// Migrates a copy of an older document with "ZADOZUDEV_MIGRATOR" and prints both versions; the
// file itself is left as it is. 0 on success, 2 when the migration refuses the file, 1 when its copy cannot be made.
int migrateOlderDocument(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
