// The -package job: a package file's metadata, filters and contents through the package factory.
#pragma once

#include <Core/IObjectRegistry.h>

#include <QString>

#include <ostream>

namespace JXV::Host {

// Opens a package file through the package factory the registry serves and prints its metadata keys
// in order, its filters and each content's name, type and category. 2 when it is no package.
int describePackage(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err);

// Whether the file is a legacy worksheet document or template ("mvd", "qvt") or a story collection ("xml").
bool isContentFile(const QString& file);

// Makes the file's contents through the document or story content factory and prints each one's name,
// type, tags, page count (documents) and preview size. 2 when the file gives no content or cannot be read.
int describeContents(IObjectRegistry& registry, const QString& file, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
