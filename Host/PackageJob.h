#pragma once

#include <Core/IObjectRegistry.h>

#include <QString>

#include <ostream>

namespace JXV::Host {

// Opens a package file through the package factory the registry serves and prints its metadata keys
// in order, its filters and each content's name, type and category. 1 when it is no package.
int describePackage(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
